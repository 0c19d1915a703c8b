/*
 * Puts dictionary images on disk for tests and reads or patches their little-endian index entries
 * in memory, so that a test can damage a built image before writing it.
 */
#include "DictionaryFixture.h"

#include "CodePage.h"
#include "DictionaryFormat.h"

#include <QFile>
#include <QtEndian>

QString DictionaryFixture::write(const QString &name, const QByteArray &contents)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write the fixture %s", qPrintable(file.fileName()));
    return file.fileName();
}

QByteArray DictionaryFixture::gbk(const QString &text)
{
    return platform::CodePage(platform::gbkCodePage).encode(text).value();
}

void DictionaryFixture::setIndexEntry(QByteArray &file, int entry, std::int32_t offset)
{
    // Patches the caller's array in place without a bounds check, so it must already hold four
    // bytes at that entry.
    qToLittleEndian(
        offset, reinterpret_cast<uchar *>(file.data()) + dictionary::format::indexOffset + 4 * entry);
}

std::int32_t DictionaryFixture::indexEntry(const QByteArray &file, int entry)
{
    return qFromLittleEndian<std::int32_t>(file.constData() + dictionary::format::indexOffset + 4 * entry);
}
