#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace dictionary {

// Decodes scrambled GBK bytes (each XOR-ed with key) into text in one pass, through a table
// of every GBK character that the platform's own GBK conversion gives, made on first use.
// Bytes GBK does not define give no result.
std::optional<QString> decodeGbk(const std::uint8_t *bytes, qsizetype size, std::uint8_t key);

} // namespace dictionary
