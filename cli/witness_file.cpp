// Putting the witness file together from the workers' witnesses.
#include "cli/witness_file.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "aiger/witness.h"
#include "proof/session.h"

// The task number keeps the workers' files apart and beside the final one: "out.aiw" and task 3
// give "out.aiw.3.part".
std::string task_witness_file(const std::string& witness_file, int task) {
    return witness_file + "." + std::to_string(task) + ".part";
}

// Needs one entry in outcomes per task, since outcomes is indexed without a check; an output_index
// outside model.properties throws from at().
bool write_witness_file(const std::string& path, const blif_load_result& model,
                        const worker_setup& setup,
                        const std::vector<std::optional<check_outcome>>& outcomes,
                        std::ostream& err) {
    std::ofstream out(path, std::ios::binary);
    std::unique_ptr<proof_session> session;
    for (std::size_t task = 0; task < setup.tasks.size(); ++task) {
        const batch_task& t = setup.tasks[task];
        if (t.witness.empty())
            continue;
        std::error_code ignored;
        const std::optional<check_outcome>& outcome = outcomes[task];
        const int property = witness_number(
            model.properties.at(static_cast<std::size_t>(t.output_index)), t.output_index);
        // An answer counts only when the check ran to its end without a bound, gave a value, and
        // the property has a witness number.
        const bool decided = outcome && outcome->stopped.empty() && outcome->bounded < 0 &&
                             !outcome->no_value && property >= 0;
        if (decided && outcome->verified) {
            write_safe_witness(out, property);
        } else if (decided) {
            std::ifstream written(t.witness, std::ios::binary);
            if (written.is_open()) {
                out << written.rdbuf();
            } else {
                // Built at the first trace that has no part file, then shared by the later tasks,
                // so a run without such traces never pays for it.
                if (!session)
                    session = std::make_unique<proof_session>(*model.automaton);
                const proof_answer& answer =
                    session->answer(t.output_index, true, proof_method::ic3);
                const witness_columns columns =
                    setup.columns.inputs.empty() && setup.columns.latches.empty()
                        ? circuit_columns(session->circuit())
                        : setup.columns;
                write_unsafe_witness(out, property, session->circuit(), answer.witness, columns);
            }
        }
        // Removed for undecided tasks too; the error is dropped because a task need not have left
        // a file.
        std::filesystem::remove(t.witness, ignored);
    }
    // A stream that failed to open or to write stays failed, so this one test covers the whole
    // function.
    if (!out.flush()) {
        err << "trelvane-check: cannot write the witness file '" << path << "'\n";
        return false;
    }
    return true;
}
