// Silences the engine's traces on std::cerr (the batch command's --quiet, a worker) while
// keeping their last lines: when a load fails or a check ends the process, those lines
// tell why, so they are shown.
#pragma once

#include <deque>
#include <iosfwd>
#include <streambuf>
#include <string>

// A stream buffer that keeps the last few lines of what it receives, and drops the rest
// or passes everything on to another buffer.
class trace_tail : public std::streambuf {
public:
    explicit trace_tail(std::streambuf* pass_to = nullptr) : pass_to_(pass_to) {}

    static constexpr std::size_t kept_lines = 10;
    static constexpr std::size_t kept_columns = 500; // a longer line keeps its start

    // The kept lines, each with its line end; an unfinished last line comes last.
    std::string text() const;
    // The last line that holds more than white space, without its line end.
    std::string last_line() const;
    void clear();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    void put(char c);

    std::streambuf* pass_to_;
    std::deque<std::string> lines_;
    std::string current_;
};

// While alive, points std::cerr at a trace_tail; restores the stream when it goes. With
// pass_through, the traces still reach the stream and only their tail is kept.
class cerr_silencer {
public:
    explicit cerr_silencer(bool pass_through = false);
    ~cerr_silencer();
    cerr_silencer(const cerr_silencer&) = delete;
    cerr_silencer& operator=(const cerr_silencer&) = delete;

    // Writes the kept lines to the stream buffer that std::cerr had before.
    void show_tail();
    // Drops the kept lines once a message has told the user what went wrong.
    void forget_tail();
    std::string last_line() const { return tail_.last_line(); }
    std::streambuf* original() const { return original_; }

private:
    std::streambuf* original_;
    trace_tail tail_;
};
