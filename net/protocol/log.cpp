/*
 * Provides the stderr fallback sink, the Logger's choice of sink and the parsing of level names.
 */
#include "net/protocol/log.h"

#include <cstdio>

namespace ef::net {

void stderrSink(LogLevel level, std::string_view message) {
    static constexpr const char* kNames[] = {"error", "info", "debug"};
    // The precision bounds the read, since a string_view need not end in a null.
    std::fprintf(stderr, "[net %s] %.*s\n", kNames[static_cast<int>(level)], static_cast<int>(message.size()),
                 message.data());
}

Logger::Logger(LogSink sink, LogLevel level) : level_(level) { setSink(std::move(sink)); }

// An empty sink becomes stderrSink, so write can call sink_ without a check.
void Logger::setSink(LogSink sink) { sink_ = sink ? std::move(sink) : LogSink(stderrSink); }

bool parseLogLevel(std::string_view text, LogLevel& out) {
    // Matching is case-sensitive; on failure out keeps its old value.
    if (text == "error") out = LogLevel::Error;
    else if (text == "info") out = LogLevel::Info;
    else if (text == "debug") out = LogLevel::Debug;
    else return false;
    return true;
}

}  // namespace ef::net
