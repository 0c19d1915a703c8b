/*
 * Turns an errno value into text for the user by searching a small fixed table, falling back on
 * strerror() for codes the table lacks.
 */
#include "SystemError.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

QString describeSystemError(int code)
{
    static const std::pair<int, const char *> Described[] = {
        { ENOSPC, "磁盘已满" },
        { EDQUOT, "超出了磁盘配额" },
        { EFBIG, "文件超出了允许的大小" },
        { EROFS, "文件夹是只读的" },
        { EACCES, "没有权限" },
        { EPERM, "不允许这样操作" },
        { ENOENT, "文件或文件夹不存在" },
        { EIO, "磁盘读写出错" },
        { ENOMEM, "内存不足" },
        { EOPNOTSUPP, "文件系统不支持这种操作" },
    };
    for (const auto &[number, text] : Described)
        if (number == code)
            return QString::fromUtf8(text);
    // strerror() answers in the locale's encoding, while the table's texts are decoded as UTF-8.
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace platform
