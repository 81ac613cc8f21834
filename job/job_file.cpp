// The job file read in two passes: the tasks first, since any line may be kept for some
// of them, then each section line by line for one task at a time.
#include "job/job_file.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace {

// A line with its number in the job file, counted from 1. The number stays with the text through
// the filtering by task, so that an error found late still names the right place.
struct numbered_line {
    int number;
    std::string text;
};

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Parses one job file. The constructor only splits the text into lines; read() then fills tasks_,
// tags_ and known_tags_ first, because selector() needs them to tell a task prefix from an
// ordinary colon. After that, sections_for() filters the same lines anew for each task, and
// describe() turns what is left into one job.
class job_parser {
public:
    job_parser(const std::string& text, const std::string& file) : file_(file) {
        std::istringstream in(text);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            // getline leaves the '\r' of a CRLF ending in place, and script and inline file lines
            // are copied as they are, so it would end up in them.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines_.push_back({++number, line});
        }
    }

    // Describes the asked task, or all of them when asked is empty. The first error ends the
    // reading and leaves no jobs in the result, not even those already described.
    job_read read(const std::string& asked) {
        job_read result;
        // The order matters: check_structure() recognises task blocks through selector(), which
        // finds none until read_tasks() has collected the names and tags.
        if (!read_tasks() || !check_structure()) {
            result.error = error_;
            return result;
        }
        result.tasks = tasks_;
        std::vector<std::string> chosen;
        if (!asked.empty()) {
            if (std::find(tasks_.begin(), tasks_.end(), asked) == tasks_.end()) {
                result.error = file_ + ": no task '" + asked + "'" +
                               (tasks_.empty() ? std::string(" (the job declares none)")
                                               : " (its tasks: " + joined(tasks_) + ")");
                return result;
            }
            chosen.push_back(asked);
        } else {
            // A job without tasks is still one job: the list with a single empty name makes the
            // loop below run once, for a task that carries no tags.
            chosen = tasks_.empty() ? std::vector<std::string>{""} : tasks_;
        }
        for (const std::string& task : chosen) {
            job_description job;
            job.file = file_;
            job.task = task;
            if (!describe(job)) {
                result.error = error_;
                result.jobs.clear();
                return result;
            }
            result.jobs.push_back(std::move(job));
        }
        return result;
    }

private:
    bool fail(int line, const std::string& what) {
        error_ = file_ + ":" + std::to_string(line) + ": " + what;
        return false;
    }

    static std::string joined(const std::vector<std::string>& words) {
        std::string text;
        for (const std::string& word : words)
            text += (text.empty() ? "" : ", ") + word;
        return text;
    }

    static bool is_comment(const std::string& text) {
        const std::string line = trimmed(text);
        return line.empty() || line[0] == '#';
    }

    // "[name]" or "[file NAME]": the words inside, or none when the line is no header.
    static std::vector<std::string> header_of(const std::string& text) {
        const std::string line = trimmed(text);
        if (line.size() < 2 || line.front() != '[' || line.back() != ']')
            return {};
        return words_of(line.substr(1, line.size() - 2));
    }

    // The [tasks] section: each line names tasks, and after a colon the tags they carry.
    bool read_tasks() {
        bool inside = false;
        for (const numbered_line& line : lines_) {
            const std::vector<std::string> header = header_of(line.text);
            if (!header.empty()) {
                inside = header.size() == 1 && header[0] == "tasks";
                continue;
            }
            if (!inside || is_comment(line.text))
                continue;
            const std::string text = trimmed(line.text);
            const std::size_t colon = text.find(':');
            // Without a colon, npos makes substr take the whole line. From "a b: quick" the names
            // are a and b, tags_ becomes a -> {a, quick} and b -> {b, quick}, and known_tags_ gets
            // a, b and quick.
            const std::vector<std::string> names = words_of(text.substr(0, colon));
            const std::vector<std::string> tags = colon == std::string::npos
                                                      ? std::vector<std::string>{}
                                                      : words_of(text.substr(colon + 1));
            if (names.empty())
                return fail(line.number, "expected a task name before ':'");
            for (const std::string& name : names) {
                // These characters have a meaning of their own in selectors and headers, and a
                // name that held one could not be told from them.
                if (name.find_first_of("~:[]") != std::string::npos)
                    return fail(line.number, "expected a task name, found '" + name + "'");
                if (std::find(tasks_.begin(), tasks_.end(), name) == tasks_.end())
                    tasks_.push_back(name);
                // A task counts as one of its own tags, which lets selects() treat task names and
                // tags alike.
                tags_[name].insert(name);
                tags_[name].insert(tags.begin(), tags.end());
                for (const std::string& tag : tags)
                    known_tags_.insert(tag);
            }
            known_tags_.insert(names.begin(), names.end());
        }
        return true;
    }

    // The words before a colon that select tasks, when every one is a task or a tag
    // (possibly negated with ~); otherwise the colon belongs to the line itself.
    bool selector(const std::string& text, std::vector<std::string>& words,
                  std::string& rest) const {
        // Splits at the first colon. A single unknown word makes the whole line ordinary: with the
        // tasks a and b, "a b: depth 5" is a selector and "read top: x" is not. The words may be
        // filled even when the answer is false, so callers use them and the rest only on true.
        const std::size_t colon = text.find(':');
        if (colon == std::string::npos || known_tags_.empty())
            return false;
        words = words_of(text.substr(0, colon));
        if (words.empty())
            return false;
        for (const std::string& word : words) {
            const std::string tag = word[0] == '~' ? word.substr(1) : word;
            if (!known_tags_.count(tag))
                return false;
        }
        rest = text.substr(colon + 1);
        return true;
    }

    // True when the words select the task: any plain word it carries, and no ~word it
    // carries; only ~words select every task that carries none of them.
    bool selects(const std::vector<std::string>& words, const std::string& task) const {
        const auto found = tags_.find(task);
        const std::set<std::string> none;
        const std::set<std::string>& carried = found == tags_.end() ? none : found->second;
        bool any_plain = false;
        bool plain_match = false;
        for (const std::string& word : words) {
            // A ~word that matches decides at once, whereas a plain match does not end the loop,
            // since a later ~word may still exclude the task. For a task carrying a and quick, "a
            // ~quick" answers false and "a ~slow" true.
            if (word[0] == '~') {
                if (carried.count(word.substr(1)))
                    return false;
            } else {
                any_plain = true;
                plain_match = plain_match || carried.count(word) > 0;
            }
        }
        return !any_plain || plain_match;
    }

    // The sections and blocks are well formed, whatever the task.
    bool check_structure() {
        static const std::set<std::string> sections = {"tasks", "options", "engines", "script",
                                                       "files"};
        // All lines are checked before any job is described, so sections_for() can follow the
        // blocks with one flag and make no checks of its own.
        bool in_section = false;
        bool in_block = false;
        // Where the open block began: the error about a missing '--' points there rather than at
        // the header or the end of the file that revealed it.
        int block_line = 0;
        for (const numbered_line& line : lines_) {
            const std::vector<std::string> header = header_of(line.text);
            if (!header.empty()) {
                const bool known = (header.size() == 1 && sections.count(header[0])) ||
                                   (header.size() == 2 && header[0] == "file");
                if (!known)
                    return fail(line.number, "expected a section [tasks], [options], [engines], "
                                             "[script], [files] or [file NAME], found '" +
                                                 trimmed(line.text) + "'");
                // A block cannot reach past its section, since sections_for() starts each section
                // with its lines kept.
                if (in_block)
                    return fail(block_line, "expected '--' to close the block opened here");
                in_section = true;
                continue;
            }
            if (is_comment(line.text) && !in_section)
                continue;
            if (!in_section)
                return fail(line.number, "expected a section header such as [options], found '" +
                                             trimmed(line.text) + "'");
            std::vector<std::string> words;
            std::string rest;
            if (trimmed(line.text) == "--") {
                if (!in_block)
                    return fail(line.number, "expected a task block before '--'");
                in_block = false;
            } else if (selector(trimmed(line.text), words, rest) && trimmed(rest).empty()) {
                // Blocks do not nest: a single flag could not restore the outer choice at the
                // inner '--'. A selector with text after its colon opens nothing and needs no
                // '--'.
                if (in_block)
                    return fail(line.number, "expected '--' before a new task block");
                in_block = true;
                block_line = line.number;
            }
        }
        if (in_block)
            return fail(block_line, "expected '--' to close the block opened here");
        return true;
    }

    // The lines of every section as `task` sees them, by section header.
    std::vector<std::pair<std::string, std::vector<numbered_line>>>
    sections_for(const std::string& task) const {
        std::vector<std::pair<std::string, std::vector<numbered_line>>> sections;
        bool block_kept = true;
        for (const numbered_line& line : lines_) {
            const std::vector<std::string> header = header_of(line.text);
            if (!header.empty()) {
                // For [file NAME] the key is "file " followed by the name, a prefix of five
                // characters that describe() cuts off again.
                sections.emplace_back(header.size() == 2 ? "file " + header[1] : header[0],
                                      std::vector<numbered_line>{});
                block_kept = true;
                continue;
            }
            if (sections.empty())
                continue;
            std::vector<std::string> words;
            std::string rest;
            const std::string text = trimmed(line.text);
            if (text == "--") {
                block_kept = true;
            } else if (selector(text, words, rest)) {
                // An opening line sets the flag until "--" or the next header and is not itself
                // kept. A one-line selector inside a block has to pass both choices, and only the
                // part after its colon is stored.
                if (trimmed(rest).empty())
                    block_kept = selects(words, task);
                else if (block_kept && selects(words, task))
                    sections.back().second.push_back({line.number, trimmed(rest)});
            } else if (block_kept) {
                // Stored untrimmed, because indentation may matter in the script and in inline
                // files.
                sections.back().second.push_back(line);
            }
        }
        return sections;
    }

    bool read_option(const numbered_line& line, job_description& job) {
        const std::vector<std::string> words = words_of(line.text);
        const std::string& name = words[0];
        const std::string value = words.size() > 1 ? words[1] : "";
        // The list after expect may be spread over several words, so it is exempt. The test comes
        // before the name is looked up, so an unknown option without exactly one value is an
        // error, not a note.
        if (words.size() != 2 && name != "expect")
            return fail(line.number, "expected one value after option '" + name + "'");
        if (name == "mode") {
            static const std::map<std::string, job_mode> modes = {
                {"bmc", job_mode::bmc}, {"prove", job_mode::prove}, {"cover", job_mode::cover}};
            const auto found = modes.find(value);
            if (found == modes.end())
                return fail(line.number,
                            "expected mode bmc, prove or cover, found '" + value + "'");
            job.mode = found->second;
        } else if (name == "depth" || name == "append" || name == "skip") {
            // At most six digits keep atoi within int, and the digit test refuses signs: "1000000"
            // and "-5" both fail. Zero is accepted for append and skip but not for depth.
            if (value.empty() || value.size() > 6 ||
                value.find_first_not_of("0123456789") != std::string::npos ||
                (name == "depth" && std::atoi(value.c_str()) == 0))
                return fail(line.number, "expected a whole number of steps after '" + name +
                                             "', found '" + value + "'");
            (name == "depth"    ? job.depth
             : name == "append" ? job.append
                                : job.skip) = std::atoi(value.c_str());
        } else if (name == "expect") {
            // The words are joined without blanks, then split at the commas: "pass, fail" becomes
            // "pass,fail" and then the two statuses.
            std::string list;
            for (std::size_t k = 1; k < words.size(); ++k)
                list += words[k];
            std::replace(list.begin(), list.end(), ',', ' ');
            job.expect = words_of(list);
            static const std::set<std::string> statuses = {"pass", "fail", "unknown", "error",
                                                           "timeout"};
            for (const std::string& status : job.expect) {
                if (!statuses.count(status))
                    return fail(line.number, "expected pass, fail, unknown, error or timeout "
                                             "after 'expect', found '" +
                                                 status + "'");
            }
            if (job.expect.empty())
                return fail(line.number,
                            "expected pass, fail, unknown, error or timeout after 'expect'");
        } else if (name == "multiclock") {
            if (value != "off")
                return fail(line.number,
                            "expected multiclock off: one clock is read, found '" + value + "'");
        } else if (name == "timeout") {
            char* end = nullptr;
            const double seconds = std::strtod(value.c_str(), &end);
            // strtod stops at the first character it cannot use, so *end shows trailing text:
            // "10s" is refused.
            if (value.empty() || *end != '\0' || seconds < 0)
                return fail(line.number, "expected seconds after 'timeout', found '" + value + "'");
            job.timeout = seconds;
        } else {
            job.notes.push_back(file_ + ":" + std::to_string(line.number) + ": option " + name +
                                " is not read and was ignored");
        }
        return true;
    }

    bool describe(job_description& job) {
        // Indexed by the value of job_mode, so the order has to follow bmc, prove, cover in that
        // enum.
        const char* methods[] = {"bmc", "ic3", "bmc"};
        // Engine lines are collected first and noted after the loop, because [options] may follow
        // [engines] and still change the mode.
        std::vector<std::string> engines;
        for (const auto& [section, lines] : sections_for(job.task)) {
            for (const numbered_line& line : lines) {
                // Script lines are taken before the comment test, so comments and blank lines
                // reach the script as written.
                if (section == "script") {
                    job.script += line.text + "\n";
                    continue;
                }
                // An inline file is copied as a whole after this loop, its blank and '#' lines
                // included.
                if (section.compare(0, 5, "file ") == 0)
                    continue;
                if (is_comment(line.text))
                    continue;
                const std::vector<std::string> words = words_of(line.text);
                if (section == "options" && !read_option(line, job))
                    return false;
                if (section == "engines")
                    engines.push_back(trimmed(line.text));
                if (section == "files") {
                    if (words.size() > 2)
                        return fail(line.number, "expected a file, or a name and a file");
                    job.files.emplace_back(words.size() == 2 ? words[0] : "", words.back());
                }
            }
            if (section.compare(0, 5, "file ") == 0) {
                std::string text;
                for (const numbered_line& line : lines)
                    text += line.text + "\n";
                job.inline_files.emplace_back(section.substr(5), text);
            }
        }
        for (const std::string& engine : engines)
            job.notes.push_back("engines: " + engine + " replaced by trelvane's " +
                                methods[static_cast<int>(job.mode)]);
        // Tested after all sections are read, since mode and skip may come in either order. With
        // skip back at 0, job_script() adds no skip step for a proof.
        if (job.mode == job_mode::prove && job.skip > 0) {
            job.notes.push_back(file_ + ": option skip applies to modes bmc and cover: a proof "
                                        "checks every step");
            job.skip = 0;
        }
        return true;
    }

    std::string file_;
    std::vector<numbered_line> lines_;
    std::vector<std::string> tasks_;
    std::map<std::string, std::set<std::string>> tags_; // task -> its name and tags
    // Task names and tags together; empty exactly when no task is declared, which turns selectors
    // off.
    std::set<std::string> known_tags_;
    std::string error_;
};

} // namespace

job_read read_job_file(const std::string& text, const std::string& file, const std::string& task) {
    return job_parser(text, file).read(task);
}

// describe() ends each script line with a newline, so the steps added here start on a line of
// their own. With skip 2 and append 3 the script gains "chformal -assert -cover -skip 2", then
// "chformal -assert -cover -delay 3".
std::string job_script(const job_description& job) {
    std::string script = job.script;
    // yosys gates the statements itself: a skipped step enables no assertion or cover, and
    // an appended one checks, `append` steps later, what the statement saw.
    if (job.skip > 0)
        script += "chformal -assert -cover -skip " + std::to_string(job.skip) + "\n";
    if (job.append > 0)
        script += "chformal -assert -cover -delay " + std::to_string(job.append) + "\n";
    return script;
}

const char* job_mode_name(job_mode mode) {
    switch (mode) {
    case job_mode::prove:
        return "prove";
    case job_mode::cover:
        return "cover";
    case job_mode::bmc:
        break;
    }
    return "bmc";
}
