/*
 * Checks the type and size of a path before opening it, then reads the bytes unchanged in one go;
 * each failed step returns its own reason.
 */
#include "engine/core/file_text.h"

#include <fstream>
#include <system_error>

namespace ef {

FileText readFileText(const std::filesystem::path& path, std::uintmax_t limit) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    switch (status.type()) {
    case std::filesystem::file_type::regular: break;
    case std::filesystem::file_type::not_found: return FileTextError{"does not exist"};
    case std::filesystem::file_type::directory: return FileTextError{"is a directory"};
    // `ec` tells a failed query apart from an existing special file, such as a device.
    default: return FileTextError{ec ? "cannot be examined (" + ec.message() + ")" : "is not a regular file"};
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return FileTextError{"cannot be examined (" + ec.message() + ")"};
    if (size > limit) return FileTextError{"is larger than " + std::to_string(limit) + " bytes"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileTextError{"cannot be opened"};
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A file that shrank after it was measured comes up short and is refused; bytes added since
    // are not read.
    if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size) return FileTextError{"cannot be read"};
    return text;
}

}  // namespace ef
