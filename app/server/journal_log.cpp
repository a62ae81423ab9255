/*
 * Lets log lines carry their severity into the systemd journal as a prefix. One function tells
 * whether standard output really is the journal, and the other installs a formatter whose custom
 * flag writes the prefix; the caller joins the two.
 */
#include "app/server/journal_log.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace ef::app {
namespace {

std::string_view priority(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::critical: return "<2>";
        case spdlog::level::err: return "<3>";
        case spdlog::level::warn: return "<4>";
        case spdlog::level::info: return "<6>";
        default: return "<7>";
    }
}

class PriorityFlag : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg& msg, const std::tm&, spdlog::memory_buf_t& dest) override {
        const std::string_view p = priority(msg.level);
        dest.append(p.data(), p.data() + p.size());
    }
    std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<PriorityFlag>(); }
};

}  // namespace

// The variable alone proves little: a child inherits it even when its output is redirected, hence
// the comparison with the open descriptor.
bool stdoutIsJournal() {
    const char* stream = std::getenv("JOURNAL_STREAM");
    struct stat st {};
    if (stream == nullptr || ::fstat(STDOUT_FILENO, &st) != 0) return false;
    unsigned long long device = 0, inode = 0;
    return std::sscanf(stream, "%llu:%llu", &device, &inode) == 2 && device == st.st_dev && inode == st.st_ino;
}

void useJournalLines() {
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    // The flag must be added before the pattern is compiled. An info message "ready" becomes
    // "<6>ready".
    formatter->add_flag<PriorityFlag>('*').set_pattern("%*%v");
    spdlog::set_formatter(std::move(formatter));
}

}  // namespace ef::app
