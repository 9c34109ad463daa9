/*
 * Numbers for the dialogs, the main frame, the dialog controls (from 1000 up) and the one command
 * (32771).
 */
#pragma once

// Identifiers of the program's resources.

#define IDD_ABOUTBOX 100
#define IDD_MAROVANE_FORM 101
#define IDR_MAINFRAME 128

#define IDC_FOLDER 1000
#define IDC_CODE_SJIS 1001
#define IDC_CODE_EUC 1002
#define IDC_CODE_GROUP 1003
#define IDC_HTML_ONLY 1004
#define IDC_LOGNAME 1005
#define IDC_EUC_KANA 1006
#define IDC_KANA_GROUP 1007
#define IDC_CODE_UTF8 1008

#define ID_FILE_CONVERT 32771
