// Windows-1252, the code page of every text of the program, against UTF-8.
#pragma once

#include <string>

std::string Cp1252ToUtf8(const std::string& cp1252);
// False when a character has no Windows-1252 form (out then holds '?' in its place).
bool Utf8ToCp1252(const std::string& utf8, std::string& out);
// True when the bytes are well-formed UTF-8 (no stray, truncated or overlong sequence, no
// surrogate). Windows-1252 text with accented letters almost never is.
bool IsUtf8(const std::string& bytes);
// Windows-1252 letters folded to lower case, as the system folds names and texts.
std::string Cp1252LowerCase(const std::string& cp1252);
