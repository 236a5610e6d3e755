// Conversions between the logic's UTF-16 texts and the QString columns of
// the test tables.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

inline std::u16string toU16(const QString &text) {
    return text.toStdU16String();
}

inline std::vector<std::u16string> toU16(const QStringList &texts) {
    std::vector<std::u16string> converted;
    for (const auto &text : texts) {
        converted.push_back(text.toStdU16String());
    }
    return converted;
}

inline QStringList toQt(const std::vector<std::u16string> &texts) {
    QStringList converted;
    for (const auto &text : texts) {
        converted.append(QString::fromStdU16String(text));
    }
    return converted;
}

inline QString toQt(const std::u16string &text) {
    return QString::fromStdU16String(text);
}

// The misuses that the fake recorded, for a failure message.
inline QByteArray joined(const std::vector<std::string> &lines) {
    QByteArray text;
    for (const auto &line : lines) {
        text += QByteArray::fromStdString(line) + "; ";
    }
    return text;
}
