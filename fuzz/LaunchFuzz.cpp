// A launch whose first scene is the bytes: the sample content with its first scene replaced, a few frames.

#include "FuzzTarget.h"

#include "Player.h"

#include "platform/content/BuildSettings.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/ContentPath.h"

#include <cstdlib>
#include <system_error>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <unistd.h>

namespace {

// A copy of the sample content in a folder of its own, made once per process and removed at its end.
class ContentCopy {
public:
    ContentCopy() : _folder(std::filesystem::temp_directory_path() / ("loto-launch-fuzz-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(_folder);
        std::filesystem::copy(LOTO_DEFAULT_CONTENT_DIR, _folder, std::filesystem::copy_options::recursive);
    }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;
    ~ContentCopy()
    {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    [[nodiscard]] const std::filesystem::path& Folder() const { return _folder; }

private:
    std::filesystem::path _folder;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ContentCopy copy;
    const std::filesystem::path& content = copy.Folder();
    const platform::BuildSettings build = platform::BuildSettings::Read(platform::ContentFiles::Folder(content));
    if (build.scenes.empty()) std::abort();
    std::ofstream(content / platform::ContentPath::FileName(build.scenes.front()), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    loto::player::PlayerOptions options;
    options.content = content;
    options.frames = 8;
    std::ostream discarded(nullptr); // the fuzzer looks for crashes, not for the printed log
    loto::player::Player::Run(options, std::nullopt, discarded, {});
    return 0;
}
