#pragma once
// Console lines for the systemd journal: when standard output is the journal's
// stream, each line is "<PRIORITY>message" (syslog priorities), since the
// journal stamps time and program itself.

namespace ef::app {

// True when $JOURNAL_STREAM names the device and inode of standard output.
bool stdoutIsJournal();

// Switches spdlog's default logger to journal lines.
void useJournalLines();

}  // namespace ef::app
