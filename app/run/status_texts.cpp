// Compiled with -fexec-charset=CP932: the literals below are CP932 bytes in the program.
#include "app/run/status_texts.h"

// Each "%s" in these texts takes a CP932 file name, and kTextRecordDone's "%d" takes the record
// counter, so a caller formatting them must pass matching arguments.
const char kTextRunStarted[] = "処理を開始しました...";
const char kTextRecordDone[] = "%d レコード目を処理中です...";
const char kTextFinished[] = "終わりました。";

// The 254-byte limit is written into the text itself, so changing the limit means changing this
// literal too.
const char kTextNamesTooLong[] =
    "フォルダ名とファイル名が長すぎます。合わせて 254 バイトまでにしてください。";
const char kTextNameNotConvertible[] = "ファイル名 %s をこのシステムの名前に変換できません。";
const char kTextNoMemory[] = "メモリが足りません。";
const char kTextTableMissing[] = "コードテーブル %s が見つかりません。";
const char kTextTableUnreadable[] = "コードテーブル %s を読み込めませんでした。";
const char kTextTableShort[] = "コードテーブル %s が短すぎます。";
const char kTextTableDamaged[] = "コードテーブル %s の %d 番目のレコードが正しくありません。";
const char kTextLogOpenFailed[] = "ログファイル %s を開けませんでした。";
const char kTextOutputOpenFailed[] = "出力ファイル %s を作成できませんでした。";
// Refusals to write the output: a symbolic link, something other than a regular file, and a file
// that cannot take the log's ACL.
const char kTextOutputIsLink[] = "出力ファイル %s はシンボリックリンクなので書き込みません。";
const char kTextOutputNotAFile[] = "出力ファイル %s は通常のファイルではないので書き込みません。";
const char kTextOutputAclNotHeld[] = "出力ファイル %s にはログファイルの ACL を付けられません。";
const char kTextLogReadFailed[] = "ログファイル %s を読み込めませんでした。";
// Reported when the log got shorter between being opened and being read to its end.
const char kTextLogShrank[] = "ログファイル %s が読み込み中に短くなりました。";
const char kTextOutputWriteFailed[] = "出力ファイル %s に書き込めませんでした。";
