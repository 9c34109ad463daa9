#pragma once

// The texts the run shows in the status bar, as CP932 byte strings. Those with "%s" take a
// file name (CP932), kTextRecordDone's "%d" the record counter.

extern const char kTextRunStarted[];
extern const char kTextRecordDone[];
extern const char kTextFinished[];

extern const char kTextNamesTooLong[];
extern const char kTextNameNotConvertible[];
extern const char kTextNoMemory[];
extern const char kTextTableMissing[];
extern const char kTextTableUnreadable[];
extern const char kTextTableShort[];
extern const char kTextTableDamaged[];  // "%s" the table, "%d" its first bad record
extern const char kTextLogOpenFailed[];
extern const char kTextOutputOpenFailed[];
extern const char kTextOutputIsLink[];
extern const char kTextOutputNotAFile[];
extern const char kTextOutputAclNotHeld[];
extern const char kTextLogReadFailed[];
extern const char kTextLogShrank[];
extern const char kTextOutputWriteFailed[];
