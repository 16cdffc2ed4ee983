/*
 * Joins values into one record line and takes such a line apart again. The writer puts a separator
 * before each field after the first; the reader moves a position along the line and steps past the
 * end once the last field is taken. Numbers are written with enough digits to read back exactly,
 * and labels lose the bytes that would break the line.
 */
#include "RecordLine.h"

#include <charconv>

#include "Compte.h"
#include "Transaction.h"

AnsiString RecordReader::Field() {
    if (position_ >= line_.size()) {
        // One past the size marks the line as used up: Field goes on giving empty text, while
        // SeparatedField and Bytes throw.
        position_ = line_.size() + 1;
        return AnsiString();
    }
    size_t end = line_.find(SeparateurChamp, position_);
    if (end == AnsiString::npos) end = line_.size();
    AnsiString field = line_.substr(position_, end - position_);
    position_ = end + 1;
    return field;
}

AnsiString RecordReader::SeparatedField() {
    if (position_ > line_.size() || line_.find(SeparateurChamp, position_) == AnsiString::npos)
        throw EConvertError("missing field");
    return Field();
}

AnsiString RecordReader::Bytes(size_t count) {
    // The first test guards the subtraction, which is unsigned and would wrap to a huge count once
    // the position is past the end.
    if (position_ > line_.size() || line_.size() - position_ < count)
        throw EConvertError("missing field");
    AnsiString bytes = line_.substr(position_, count);
    position_ += count;
    return bytes;
}

void RecordWriter::StartField() {
    if (!empty_) line_ += SeparateurChamp;
    empty_ = false;
}

RecordWriter& RecordWriter::Integer(long long value) {
    StartField();
    line_ += IntToStr(value);
    return *this;
}

RecordWriter& RecordWriter::Number(double value) {
    StartField();
    line_ += NumberText(value);
    return *this;
}

RecordWriter& RecordWriter::Label(const AnsiString& label) {
    StartField();
    line_ += StorableLabel(label);
    return *this;
}

RecordWriter& RecordWriter::Flags(std::initializer_list<bool> flags) {
    StartField();
    for (bool flag : flags) line_ += flag ? '1' : '0';
    return *this;
}

AnsiString NumberText(double value) {
    // 15 digits keep the text of every number that they read back exactly, so files of
    // ordinary amounts never change; a double that needs 16 or 17 digits gets them.
    char text[64];
    // 0.1 stops at 15 digits; 0.1 + 0.2 goes on to 17 and gives 0.30000000000000004. The limit of
    // 17 also ends the loop for NaN, which never equals itself.
    for (int digits = 15;; digits++) {
        char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr;
        double back = 0;
        std::from_chars(text, end, back);
        if (back == value || digits == 17) return AnsiString(text, end);
    }
}

double ReadNumber(AnsiString field) {
    Compte::PointEnVirgule(field);
    return StrToFloat(field);
}

bool ReadFlag(char byte) { return StrToInt(AnsiString(1, byte)) != 0; }

AnsiString StorableLabel(AnsiString label) {
    for (char& c : label)
        if (c == '\r' || c == '\n' || c == SeparateurChamp) c = ' ';
    return label;
}
