// The records a worker writes on its pipe read back as written, the relayed messages and
// the status of a check that would have ended the process included.
#include "supervise/worker_record.h"

#include <gtest/gtest.h>

namespace {

// One record takes one line with tabs between its fields, so line breaks, tabs and backslashes
// inside the text have to be escaped.
TEST(WorkerRecord, AMessageReadsBackWithItsLineBreaksAndTabs) {
    worker_record record;
    record.type = worker_record::kind::message;
    record.task = 3;
    record.text = "ERROR IN EVALUATION: \n\n because\tof \\ this\n";
    const std::string line = encode_record(record);
    EXPECT_EQ(line, "M\ttask=3\ttext=ERROR IN EVALUATION: \\n\\n because\\tof \\\\ this\\n\n");
    // encode_record ends the line with a line break, while decode_record takes the line without
    // it.
    const std::optional<worker_record> read = decode_record(line.substr(0, line.size() - 1));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type, worker_record::kind::message);
    EXPECT_EQ(read->task, 3);
    EXPECT_EQ(read->text, record.text);
    // A message lacking its text field is refused rather than read as an empty one.
    EXPECT_FALSE(decode_record("M\ttask=3"));
}

TEST(WorkerRecord, TheEndStatusIsWrittenOnlyWhenTheCheckEndedTheProcess) {
    // -1 stands for a check that did not end the process. 0 is a real exit status, which is why
    // the tests below use >= 0 and not > 0.
    for (int status : {-1, 0, 1, 2}) {
        worker_record record;
        record.type = worker_record::kind::finished;
        record.task = 1;
        record.outcome.stopped = status >= 0 ? "Too many next states! aborting ..." : "";
        record.outcome.end_status = status;
        std::string line = encode_record(record);
        // For -1 the field is left out altogether, and reading the line back must still give -1.
        EXPECT_EQ(line.find("end_status") != std::string::npos, status >= 0) << line;
        line.pop_back();
        const std::optional<worker_record> read = decode_record(line);
        ASSERT_TRUE(read) << line;
        EXPECT_EQ(read->outcome.end_status, status);
        EXPECT_EQ(read->outcome.stopped, record.outcome.stopped);
    }
    // A status that is not a number makes the whole record unreadable, instead of passing for a
    // check that ended normally.
    EXPECT_FALSE(decode_record("F\ttask=1\tverified=0\tfindings=0\tstates=0\tseconds=0\t"
                               "internal_error=0\tno_value=0\tbounded=-1\ttrace_steps=-1\t"
                               "frames=-1\tinvariant_clauses=-1\tmethod=\tstopped=\t"
                               "end_status=one"));
}

} // namespace
