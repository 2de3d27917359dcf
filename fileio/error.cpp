#include "fileio/error.h"

namespace tw::text {

std::string unableToOpen(const std::string& fileName)
{
    return "Unable to open file \"" + fileName + "\"";
}

std::string unableToCreate(const std::string& fileName)
{
    return "Unable to create file \"" + fileName + "\"";
}

std::string invalidInteger(const std::string& number)
{
    return "\"" + number + "\" is an invalid integer";
}

}  // namespace tw::text
