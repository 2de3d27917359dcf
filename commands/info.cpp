#include "commands/info.h"

#include "commands/file_sums.h"

namespace tw::commands
{

InfoReport describeFiles(const InfoRequest& request)
{
    InfoReport report;
    for (const std::string& path : request.files) {
        try {
            FileInfo info;
            info.path = path;
            info.kind = kindOf(path);
            if (info.kind == FileKind::SpColour) {
                info.style = requireStyle(path);
            } else {
                info.cg15 = requireCg15(path);
                info.bodyCrc32s = bodyCrc32s(*info.cg15);
            }
            info.sha256 = sha256OfFile(path);
            report.files.push_back(std::move(info));
        } catch (const Failure& failure) {
            report.failures.push_back(failure);
        }
    }
    return report;
}

} // namespace tw::commands
