/*
 * Builds the stamp that tells which program and which assets made a record. ThisBuild hashes the
 * assets folder first through AssetsDigest and gives up if that fails, so a Provenance is never
 * returned with an empty digest. The version, commit and compiler are fixed when the program is
 * built; the digest is read from disk on each call.
 */
#include "content/simulation/build_provenance.h"

#include <fmt/format.h>
#include <nettle/sha2.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace Shadehold::Simulation {

// Written by the build (cmake/BuildCommit.cmake) whenever the checkout's commit changes.
extern const char* const BuildCommit;

namespace fs = std::filesystem;

// Clang defines __GNUC__ as well, so its own macro is tested first; the other way round a clang
// build would call itself gcc.
std::string CompilerName() {
#if defined(__clang__)
    return fmt::format("clang {}.{}.{}", __clang_major__, __clang_minor__, __clang_patchlevel__);
#elif defined(__GNUC__)
    return fmt::format("gcc {}.{}.{}", __GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__);
#else
    return "unknown";
#endif
}

std::optional<std::string> AssetsDigest(const std::filesystem::path& folder, std::string& error) {
    std::error_code failed;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator each(folder, failed), end; !failed && each != end;
         each.increment(failed)) {
        if (each->is_regular_file(failed)) {
            // Relative names keep the digest the same wherever the folder sits.
            files.push_back(each->path().lexically_relative(folder).generic_string());
        }
    }
    if (failed) {
        error = fmt::format("{}: cannot be read: {}", folder.string(), failed.message());
        return std::nullopt;
    }
    // A directory walk has no set order, so without the sort equal folders could give different
    // digests.
    std::sort(files.begin(), files.end());
    sha256_ctx hash;
    sha256_init(&hash);
    auto add = [&hash](const void* bytes, size_t size) {
        sha256_update(&hash, size, static_cast<const uint8_t*>(bytes));
    };
    std::array<char, 65536> buffer{};
    for (const std::string& name : files) {
        std::ifstream in(folder / name, std::ios::binary);
        const uint64_t size = fs::file_size(folder / name, failed);
        if (!in || failed) {
            error = fmt::format("{}: cannot be read", (folder / name).string());
            return std::nullopt;
        }
        // The name and size first, so moving bytes from one file to the next changes the sum.
        const std::string header = fmt::format("{}\n{}\n", name, size);
        add(header.data(), header.size());
        // The last read comes up short and ends the loop, so gcount decides how much is hashed:
        // 70000 bytes go in as 65536 and then 4464.
        while (in) {
            in.read(buffer.data(), std::streamsize(buffer.size()));
            add(buffer.data(), size_t(in.gcount()));
        }
        if (in.bad()) {
            error =
                fmt::format("{}: read error: {}", (folder / name).string(), std::strerror(errno));
            return std::nullopt;
        }
    }
    std::array<uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&hash, digest.size(), digest.data());
    std::string hex;
    // Two digits per byte keep leading zeros (10 becomes "0a"), so the text is 64 characters long.
    for (uint8_t byte : digest) hex += fmt::format("{:02x}", byte);
    return hex;
}

std::optional<Provenance> ThisBuild(const std::filesystem::path& assets, std::string& error) {
    std::optional<std::string> digest = AssetsDigest(assets, error);
    if (!digest) return std::nullopt;
    return Provenance{.version = SHADEHOLD_VERSION,
                      .commit = BuildCommit,
                      .compiler = CompilerName(),
                      .assetsDigest = std::move(*digest)};
}

}  // namespace Shadehold::Simulation
