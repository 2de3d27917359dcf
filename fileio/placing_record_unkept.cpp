// The placing record (placing_record.h) in the page's WebAssembly module,
// which keeps none: the module has no state folder (private_folder.cpp
// gives -1 there) and its runs cannot be proven gone (it has no /proc), so
// the full record's code would never write a record nor find one. Nothing
// of a killed run could be left for it either: the page's files live in
// the module's memory and end with it. Each function does here what the
// full one does where no record can be kept, without carrying its code.
#include "fileio/placing_record.h"

namespace tw::placing_record
{

Set Set::begin(const std::vector<File>& /*files*/, Sync /*sync*/) noexcept
{
    return {};
}

Set::Set(Set&& other) noexcept
    : id_(other.id_)
{
    other.id_ = 0;
}

Set& Set::operator=(Set&& other) noexcept
{
    id_ = other.id_;
    other.id_ = 0;
    return *this;
}

int Set::descriptor() const noexcept
{
    return -1;
}

void Set::sync() noexcept
{
}

void Set::end() noexcept
{
    id_ = 0;
}

void noteStagingName(const std::string& /*path*/) noexcept
{
}

void forgetStagingName(const std::string& /*path*/) noexcept
{
}

void recoverEndedRuns() noexcept
{
}

bool isPending(const staging::Owner& /*owner*/) noexcept
{
    return false;
}

} // namespace tw::placing_record
