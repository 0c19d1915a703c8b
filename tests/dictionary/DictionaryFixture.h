#pragma once

#include "DictionaryWriter.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Small dictionary files built with the compiler's writer, in a folder that goes with the test.
class DictionaryFixture
{
public:
    QString write(const QString &name, const QByteArray &contents);
    QString write(const QString &name, const dictionary::DictionaryWriter &writer)
    {
        return write(name, writer.fileContents());
    }
    QString path(const QString &name) const { return folder.filePath(name); }

    static QByteArray gbk(const QString &text);
    static void setIndexEntry(QByteArray &file, int entry, std::int32_t offset);
    static std::int32_t indexEntry(const QByteArray &file, int entry);

private:
    QTemporaryDir folder;
};
