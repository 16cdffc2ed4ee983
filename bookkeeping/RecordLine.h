// The record lines of the account file and the recycle bin: fields joined by the field
// separator. The rules that make a written line read back as it was live here only.
#pragma once

#include <initializer_list>

#include "SysUtils.h"

// Reads the fields of one record line from its first byte on.
class RecordReader {
public:
    explicit RecordReader(const AnsiString& line) : line_(line) {}
    // The bytes from here to the next separator or the end of the line; reading goes on
    // after that separator.
    AnsiString Field();
    // A field that a separator must end: EConvertError when the line ends first.
    AnsiString SeparatedField();
    // The `count` bytes from here: EConvertError when the line holds fewer.
    AnsiString Bytes(size_t count);

private:
    AnsiString line_;
    size_t position_ = 0;
};

// Builds one record line: every field after the first follows a separator.
class RecordWriter {
public:
    RecordWriter& Integer(long long value);
    RecordWriter& Number(double value);
    RecordWriter& Label(const AnsiString& label);
    // "1" or "0" per flag, all in one field.
    RecordWriter& Flags(std::initializer_list<bool> flags);
    const AnsiString& Line() const { return line_; }

private:
    void StartField();
    AnsiString line_;
    bool empty_ = true;
};

// A number as the files hold it: general notation with ".", and as many significant
// digits from 15 on as it takes to read back the very same double.
AnsiString NumberText(double value);
// A stored number field: each "." becomes the locale's separator, then the text-to-float
// conversion (EConvertError when it does not convert).
double ReadNumber(AnsiString field);
// A stored flag byte: a decimal digit, true when not "0"; EConvertError for anything else.
bool ReadFlag(char byte);
// A label as it may be stored: line ends and the field separator become blanks, so that
// a line never holds what its reader would take for the end of a line or of a field.
AnsiString StorableLabel(AnsiString label);
