#include "commands/words.h"

#include "cg15/layout.h"

namespace tw::commands::text
{

std::string offsetText(int64_t offset)
{
    return "0x" + cg15::hex(uint64_t(offset));
}

std::string bytesText(int64_t count)
{
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

} // namespace tw::commands::text
