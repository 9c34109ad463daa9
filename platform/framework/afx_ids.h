#pragma once

// The framework's standard identifiers: commands, status bar indicators, strings. The
// resource script includes this file, so it holds #defines only.

#define IDOK 1
#define IDCANCEL 2
#define IDC_STATIC (-1)

// Standard commands.
#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_CLOSE 57602
#define ID_FILE_SAVE 57603
#define ID_FILE_SAVE_AS 57604
#define ID_FILE_MRU_FILE1 57616
#define ID_EDIT_CLEAR 57632
#define ID_EDIT_CLEAR_ALL 57633
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_FIND 57636
#define ID_EDIT_PASTE 57637
#define ID_EDIT_REPEAT 57640
#define ID_EDIT_REPLACE 57641
#define ID_EDIT_SELECT_ALL 57642
#define ID_EDIT_UNDO 57643
#define ID_EDIT_REDO 57644
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681

// Status bar.
#define ID_SEPARATOR 0
#define ID_INDICATOR_CAPS 59137
#define ID_INDICATOR_NUM 59138
#define ID_INDICATOR_SCRL 59139
#define ID_INDICATOR_KANA 59142
#define ID_VIEW_STATUS_BAR 59393
#define AFX_IDW_STATUS_BAR 59393
#define AFX_IDW_PANE_FIRST 59648

// Strings.
#define AFX_IDS_APP_TITLE 57344
#define AFX_IDS_IDLEMESSAGE 57345
#define AFX_IDS_SCMINIMIZE 61186
#define AFX_IDS_SCCLOSE 61190
#define AFX_IDS_UNTITLED 61443

// Messages of the framework's own prompts and boxes.
#define AFX_IDP_FAILED_TO_OPEN_DOC 61696
#define AFX_IDP_FAILED_TO_SAVE_DOC 61697
#define AFX_IDP_FILE_EXISTS 61698
#define AFX_IDS_OPENFILE 61699
#define AFX_IDS_SAVEFILE 61700
