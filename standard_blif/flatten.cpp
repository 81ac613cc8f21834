// Flattening the hierarchy of a standard BLIF file and checking its clocking.
#include "standard_blif/flatten.h"

#include <map>
#include <set>

#include "standard_blif/refusal.h"

namespace {

// "latch q", or the library cell that made the register and its name: "$_DFF_N_ q".
std::string described(const blif_latch_line& latch) {
    return (latch.cell.empty() ? "latch " : latch.cell + " ") + latch.output;
}

// Builds one netlist from all the models. The expansion fills result_, defined_ and latches_ in a
// single recursive walk, and the steps after it read those three, so their order in run matters.
// An object serves for one run, because run moves the result out.
class flattener {
public:
    flattener(const std::vector<blif_model>& models, const std::string& file)
        : models_(models), file_(file) {
        // The map points into the caller's vector, which must stay unchanged while the flattener
        // lives. Every model is checked for a repeated name, even one that no instance uses.
        for (const blif_model& model : models) {
            const auto [known, added] = by_name_.emplace(model.name, &model);
            if (!added)
                refuse(file, model.line,
                       "model " + model.name + " is defined twice, first on line " +
                           std::to_string(known->second->line));
        }
    }

    // Needs at least one model; read_blif_models refuses a file that has none.
    netlist run() {
        const blif_model& top = models_.front();
        for (const blif_word& input : top.inputs) {
            // An input may be listed twice, for example under both .inputs and .clock. Only the
            // first mention counts; without this test define would refuse the second one.
            if (inputs_.insert(input.text).second) {
                result_.inputs.push_back(input.text);
                // Recording inputs as defined makes a cover or latch that drives one of them a
                // double definition.
                define(input.text, input.line);
            }
        }
        std::set<std::string> seen;
        for (const blif_word& output : top.outputs) {
            if (inputs_.count(output.text))
                refuse(file_, output.line,
                       "signal " + output.text + " is both an input and an output");
            if (seen.insert(output.text).second) {
                result_.outputs.push_back(output.text);
                result_.properties.push_back(output_property(output.text));
            }
        }
        // The top is on the path from the start, so an instance of the top inside its own
        // hierarchy is refused as well.
        std::vector<const blif_model*> open = {&top};
        // With no prefix and no port map the names of the top model stay as written.
        expand(top, "", {}, open);
        // This has to follow the expansion: only then is it known which names are read and which
        // have a definition.
        define_implicit_constants();
        check_clocking();
        return std::move(result_);
    }

private:
    using port_map = std::map<std::string, std::string>;

    // Takes flat names, so it also catches drivers that meet across the hierarchy: two instances
    // whose outputs are both connected to n would each define n, and the second is refused.
    void define(const std::string& name, int line) {
        const auto [first, added] = defined_.emplace(name, line);
        if (!added)
            refuse(file_, line,
                   name + " is defined twice, first on line " + std::to_string(first->second));
    }

    // Adds the covers, latches and instances of `model` with its local names under `prefix`
    // and its ports as `ports` says; `open` holds the models being expanded, top first.
    void expand(const blif_model& model, const std::string& prefix, const port_map& ports,
                std::vector<const blif_model*>& open) {
        // With prefix "u1/" and ports {a: n1}, a becomes n1 and q becomes u1/q. A port that the
        // instance leaves unconnected is missing from the map and so gets a local name such as
        // u1/b.
        const auto flat = [&](const std::string& name) {
            const auto port = ports.find(name);
            return port != ports.end() ? port->second : prefix + name;
        };
        for (const blif_cover_block& cover : model.covers) {
            // The rows are copied as they are, since their columns follow the position of the
            // names and not the names themselves.
            netlist_cover placed{{}, cover.rows};
            for (const std::string& name : cover.names)
                placed.names.push_back(flat(name));
            // The last name of a cover is the signal it defines; those before it are only read.
            define(placed.names.back(), cover.line);
            result_.covers.push_back(std::move(placed));
        }
        // Works on a copy, because the same model may be expanded again under another prefix.
        for (blif_latch_line latch : model.latches) {
            latch.input = flat(latch.input);
            latch.output = flat(latch.output);
            // NIL means that there is no clock. Were it prefixed, check_clocking would no longer
            // recognise it and would take it for a signal.
            if (!latch.control.empty() && latch.control != "NIL")
                latch.control = flat(latch.control);
            define(latch.output, latch.line);
            result_.registers.push_back({latch.input, latch.output, latch.initial});
            // The entry in result_ is given no type, control or line, so the whole latch is kept
            // for check_clocking. The move comes last because it empties the names used above.
            latches_.push_back(std::move(latch));
        }
        // Counts per child model within this expansion: two unnamed instances of add become add#1
        // and add#2. Numbers restart in every parent, where the prefix keeps the paths apart.
        std::map<std::string, int> unnamed;
        for (const blif_instance& instance : model.instances) {
            const blif_model& child = instantiated(instance, open);
            const std::string name = !instance.name.empty()
                                         ? instance.name
                                         : child.name + "#" + std::to_string(++unnamed[child.name]);
            open.push_back(&child);
            // Actual names are made flat at this level before going down, so a port's entry is
            // already a complete name at any depth and needs no further prefix.
            expand(child, prefix + name + "/", ports_of(instance, child, flat), open);
            // Leaving the child takes it off the path, so a model may be instantiated many times
            // side by side; only its own ancestors are barred.
            open.pop_back();
        }
    }

    const blif_model& instantiated(const blif_instance& instance,
                                   const std::vector<const blif_model*>& open) const {
        const std::string what = instance.directive + " " + instance.model + ": ";
        const auto found = by_name_.find(instance.model);
        if (found == by_name_.end())
            refuse(file_, instance.line, what + "no model " + instance.model + " in the file");
        const blif_model& child = *found->second;
        if (child.black_box)
            refuse(file_, instance.line, what + "model " + child.name + " is a black box");
        // Without this check a model that contains itself, directly or through others, would be
        // expanded without end.
        for (const blif_model* model : open) {
            if (model == &child)
                refuse(file_, instance.line, what + "model " + child.name + " contains itself");
        }
        return child;
    }

    template <typename flat_name>
    port_map ports_of(const blif_instance& instance, const blif_model& child,
                      const flat_name& flat) const {
        // Inputs and outputs go into one set, since connecting either kind is just a renaming.
        std::set<std::string> ports;
        for (const blif_word& port : child.inputs)
            ports.insert(port.text);
        for (const blif_word& port : child.outputs)
            ports.insert(port.text);
        port_map map;
        for (const auto& [formal, actual] : instance.connections) {
            if (!ports.count(formal.text))
                refuse(file_, formal.line,
                       instance.directive + " " + instance.model + ": model " + child.name +
                           " has no port " + formal.text);
            map[formal.text] = flat(actual);
        }
        return map;
    }

    // yosys's write_blif -impltf leaves its constant nets $true, $false and $undef without
    // definition; they read as the covers it writes without that option.
    void define_implicit_constants() {
        std::set<std::string> read;
        // Leaves out the last name, which the cover defines rather than reads.
        for (const netlist_cover& cover : result_.covers)
            read.insert(cover.names.begin(), cover.names.end() - 1);
        for (const netlist_register& r : result_.registers)
            read.insert(r.next);
        read.insert(result_.outputs.begin(), result_.outputs.end());
        for (const std::string& name : read) {
            // Constants inside instances carry a path: u1/$true is judged by its local part $true,
            // and gets a cover of its own under the full name.
            const std::size_t slash = name.rfind('/');
            const std::string local = slash == std::string::npos ? name : name.substr(slash + 1);
            if (defined_.count(name) ||
                (local != "$true" && local != "$false" && local != "$undef"))
                continue;
            // A cover with one name has no input columns: a single row with output 1 makes it
            // constant one, and no rows make it constant zero. $undef therefore reads as zero.
            result_.covers.push_back({{name}, local == "$true" ? cover_rows{{1}} : cover_rows{}});
        }
    }

    // One common edge-triggered clock, or none. A clock read by nothing else is no input.
    void check_clocking() {
        const blif_latch_line* clocked = nullptr;
        std::set<std::string> clocks;
        for (const blif_latch_line& latch : latches_) {
            const std::string what = described(latch) + ": ";
            if (latch.type == "ah" || latch.type == "al")
                refuse(file_, latch.line,
                       what + "level-sensitive (" + latch.type +
                           "), only edge-triggered latches are read");
            if (latch.type == "as")
                refuse(file_, latch.line,
                       what + "asynchronous (as), only edge-triggered latches are read");
            // A latch without a type or with control NIL names no clock and agrees with whichever
            // clock the others share.
            if (latch.type.empty() || latch.control == "NIL")
                continue;
            if (clocked == nullptr) {
                // The first clocked latch sets the edge and signal that all later ones must match.
                // Controls are flat names here, so one clock reaching two instances through
                // differently named ports compares equal.
                clocked = &latch;
            } else if (latch.type != clocked->type || latch.control != clocked->control) {
                refuse(file_, latch.line,
                       what + latch.type + " " + latch.control + ", but " + described(*clocked) +
                           " (line " + std::to_string(clocked->line) + "): " + clocked->type + " " +
                           clocked->control + "; one common clock is expected");
            }
            // defined_ also holds the top inputs, hence the second test: what is refused is a
            // clock driven by a cover or a latch.
            if (defined_.count(latch.control) && !inputs_.count(latch.control))
                refuse(file_, latch.line,
                       what + "clock " + latch.control + " is made by the model, not an input");
            clocks.insert(latch.control);
        }
        drop_clock_inputs(clocks);
    }

    // With inputs clk and d, where clk only controls latches, d alone remains. If a cover also
    // reads clk, it stays, and so does a declared clock that no latch uses. The order of the
    // remaining inputs is kept.
    void drop_clock_inputs(const std::set<std::string>& clocks) {
        std::set<std::string> read;
        for (const netlist_cover& cover : result_.covers)
            read.insert(cover.names.begin(), cover.names.end());
        for (const netlist_register& r : result_.registers)
            read.insert(r.next);
        read.insert(result_.outputs.begin(), result_.outputs.end());
        std::vector<std::string> inputs;
        for (const std::string& input : result_.inputs) {
            if (!clocks.count(input) || read.count(input))
                inputs.push_back(input);
        }
        result_.inputs = std::move(inputs);
    }

    const std::vector<blif_model>& models_;
    const std::string& file_;
    std::map<std::string, const blif_model*> by_name_;
    std::set<std::string> inputs_;       // of the top model
    std::map<std::string, int> defined_; // signal -> line of its definition
    // Flat copies, one for each register in result_.
    std::vector<blif_latch_line> latches_;
    netlist result_;
};

} // namespace

netlist flatten_blif_models(const std::vector<blif_model>& models, const std::string& file) {
    return flattener(models, file).run();
}
