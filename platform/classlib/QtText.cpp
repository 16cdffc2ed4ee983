#include "QtText.h"

QString ToQt(const AnsiString& s) {
    // The whole string, NUL bytes included: a line of a file may hold one.
    const std::string utf8 = Cp1252ToUtf8(s);
    return QString::fromUtf8(utf8.data(), (qsizetype)utf8.size());
}

AnsiString FromQt(const QString& s) {
    // A French locale groups digits with U+202F, which Windows-1252 lacks; its plain
    // no-break space stands in.
    QString text = s;
    text.replace(QChar(0x202F), QChar(0x00A0));
    AnsiString out;
    Utf8ToCp1252(text.toUtf8().toStdString(), out);
    return out;
}
