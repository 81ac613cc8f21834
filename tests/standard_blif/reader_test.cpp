// Standard BLIF as SIS, ABC and yosys write it: what each construct reads as, and the
// located message of each file that cannot be read.
#include <gtest/gtest.h>

#include <sstream>

#include "standard_blif/reader.h"

namespace {

// The netlist in one line: inputs | outputs | registers next>name=initial | covers.
std::string shown(const netlist& model) {
    // The layout here is what the expected strings of the tests are compared with, so a change to
    // one blank or separator has to be carried into those strings. Lists keep the order of the
    // model, which makes the order of inputs, registers and covers part of what is tested.
    std::ostringstream out;
    // The blank follows an input but precedes an output, register or cover. With no inputs the
    // text therefore starts with the bar, as in "| q | q>q=0 |", and with no covers it ends with
    // one.
    for (const std::string& input : model.inputs)
        out << input << ' ';
    out << '|';
    for (const std::string& output : model.outputs)
        out << ' ' << output;
    out << " |";
    // The next value stands before the register, as in a .latch line: ".latch d a 0" shows as
    // d>a=0. The initial value indexes the three characters 0, 1 and x, so its enumerators must be
    // numbered 0, 1 and 2 in that order; x stands for a free start.
    for (const netlist_register& r : model.registers)
        out << ' ' << r.next << '>' << r.name << '=' << "01x"[static_cast<int>(r.initial)];
    out << " |";
    // A cover ends with a semicolon even when it has no rows, so constant 0 written as an empty
    // .names block shows as "zero,;" and stays distinct from "none, 0;", which holds an explicit
    // off-set row.
    for (const netlist_cover& cover : model.covers) {
        out << ' ';
        // The last name is the cover's output. It gets a comma like the inputs, so the text after
        // the final comma is the rows alone.
        for (const std::string& name : cover.names)
            out << name << ',';
        for (const cover_row& row : cover.rows) {
            out << ' ';
            // A value is 0, 1 or 2, where 2 is an input that may be either; anything else would
            // index outside the three characters. The output value comes last without a separator:
            // the BLIF row "1- 1" is held as 1, 2, 1 and shows as 1-1.
            for (int value : row)
                out << "01-"[value];
        }
        out << ';';
    }
    return out.str();
}

// One input text with its one expected result. The same field serves successful and refused files,
// so a table can be checked by a single comparison and needs no flag for which of the two is
// meant.
struct read_case {
    const char* what;
    // A complete BLIF text, with \n ending its lines. The line numbers in the expected messages
    // count these, including blank lines and the continued parts of a line.
    const char* text;
    const char* expected; // the netlist shown, or the message of the refusal
};

// Runs a table of cases through the reader. The text is handed over directly and no file is
// opened; "design.blif" is only the name that the messages start with, so the expected messages
// must use it too.
void expect_reads(const std::vector<read_case>& cases) {
    for (const read_case& c : cases) {
        const standard_blif_read read = read_standard_blif(c.text, "design.blif");
        // Comparing the message when the read fails also checks the outcome itself: a file that
        // should be refused but is read yields a netlist text, which cannot equal the message.
        // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the case's
        // description tells which one failed.
        EXPECT_EQ(read.read ? shown(read.model) : read.message, c.expected) << c.what;
    }
}

// Three rules run through these cases. A common clock disappears from the inputs unless logic or a
// register reads it as data. Initial values 2, 3 and none all read as free. Hierarchy is
// flattened: a signal inside an instance gets the instance's path as prefix, while a port takes
// the name of the signal it is connected to.
TEST(StandardBlif, ReadsEachConstruct) {
    // In the hierarchy case the first instance is named by .cname, so its inner n becomes u1/n,
    // and its ports i and o become a and y. The second has no name and becomes cell#1: the number
    // starts at 1 and the named instance does not use one up. In the case with undefined
    // constants, the covers supplied for $false, $true and $undef come after the model's own, and
    // $undef reads as 0.
    expect_reads({
        {"names are any non-blank run",
         ".model m\n.inputs a[0] $x\\y\n.outputs q.out:1\n"
         ".names a[0] $x\\y q.out:1\n11 1\n.end\n",
         "a[0] $x\\y | q.out:1 | | a[0],$x\\y,q.out:1, 111;"},
        {"continued lines, comments and CR LF",
         "# header\r\n.model m\r\n.inputs a \\\r\n  b # the second\r\n.outputs y\r\n"
         ".names a b \\\n y\n1- 1 # row\n-1 1\n.end\n",
         "a b | y | | a,b,y, 1-1 -11;"},
        {"a row written with blanks between its values",
         ".model m\n.inputs a b\n.outputs y\n.names a b y\n1 1 1\n.end\n",
         "a b | y | | a,b,y, 111;"},
        {"latch initial values 0 1 2 3 and none",
         ".model m\n.inputs d\n.outputs a\n.latch d a 0\n.latch d b 1\n.latch d c 2\n"
         ".latch d e 3\n.latch d f\n.end\n",
         "d | a | d>a=0 d>b=1 d>c=x d>e=x d>f=x |"},
        {"one common clock is no input",
         ".model m\n.inputs clk d\n.outputs q\n.latch d q re clk 0\n.latch q r re clk\n"
         ".latch r s 1\n.end\n",
         "d | q | d>q=0 q>r=x r>s=1 |"},
        {"a clock that the logic reads stays an input",
         ".model m\n.inputs clk\n.outputs q\n.latch clk q fe clk 1\n.end\n", "clk | q | clk>q=1 |"},
        {"a latch without clock under NIL", ".model m\n.outputs q\n.latch q q re NIL 0\n.end\n",
         "| q | q>q=0 |"},
        {"off-set and constant covers",
         ".model m\n.inputs a\n.outputs y\n.names a y\n0 0\n.names one\n1\n.names zero\n"
         ".names none\n0\n.end\n",
         "a | y | | a,y, 00; one, 1; zero,; none, 0;"},
        {".conn copies, naming and attribute lines are skipped",
         ".model m\n.inputs a\n.outputs y\n.conn a y\n.cname u0\n.attr src \"x.v:3\"\n"
         ".param W 8\n.area 12\n.delay a NONINV 1 999 1 0 1 0\n.wire_load_slope 0.1\n"
         ".input_arrival a 0 0\n.default_input_arrival 0 0\n.end\n",
         "a | y | | a,y, 11;"},
        {"an external don't-care network is left out",
         ".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n.exdc\n.names a y\n0 1\n.end\n",
         "a | y | | a,y, 11;"},
        {"hierarchy: instance paths, ports mapped, the first model is the top",
         ".model top\n.inputs clk a\n.outputs y z\n"
         ".subckt cell clk=clk i=a o=y\n.cname u1\n.subckt cell clk=clk i=y o=z\n.end\n"
         ".model cell\n.inputs clk i\n.outputs o\n.names i n\n0 1\n.latch n q re clk 0\n"
         ".names q o\n1 1\n.end\n",
         "a | y z | u1/n>u1/q=0 cell#1/n>cell#1/q=0 | a,u1/n, 01; u1/q,y, 11; y,cell#1/n, "
         "01; cell#1/q,z, 11;"},
        {".gate of a model of the file, two levels deep",
         ".model top\n.inputs a\n.outputs y\n.gate mid x=a y=y\n.end\n"
         ".model mid\n.inputs x\n.outputs y\n.subckt inv i=x o=y\n.end\n"
         ".model inv\n.inputs i\n.outputs o\n.names i o\n0 1\n.end\n",
         "a | y | | a,y, 01;"},
        {"yosys's constants left undefined",
         ".model m\n.outputs y z\n.subckt s o=z\n.names $true $false y\n10 1\n.end\n"
         ".model s\n.outputs o\n.names $undef o\n1 1\n.end\n",
         "| y z | | $true,$false,y, 101; s#1/$undef,z, 11; $false,; $true, 1; s#1/$undef,;"},
        {"a black box that nothing instantiates",
         ".model m\n.outputs y\n.names y\n.end\n.model bb\n.inputs a\n.blackbox\n.end\n",
         "| y | | y,;"},
    });
}

TEST(StandardBlif, NamesTheLineAndTheWordOfEachRefusal) {
    // Several texts stop right after their error, without .end or the model they instantiate. They
    // still expect the message of that error, so it has to be reported ahead of the missing .end
    // or model. In the row length case the output counts as a value: "1 1" has 2 where inputs a
    // and b and output y need 3.
    expect_reads({
        {"initial value", ".model m\n.inputs d\n.latch d q 5\n.end\n",
         "design.blif:3: latch q: initial value 5, expected 0, 1, 2 or 3"},
        {"latch type", ".model m\n.latch d q rise clk 0\n",
         "design.blif:2: latch q: type rise, expected fe, re, ah, al or as"},
        {"latch words", ".model m\n.latch d\n",
         "design.blif:2: .latch needs: input output [type control] [initial value]"},
        {"two clocks",
         ".model m\n.inputs c1 c2 d\n.latch d q re c1 0\n\n.latch d r re c2 0\n.end\n",
         "design.blif:5: latch r: re c2, but latch q (line 3): re c1; one common clock is "
         "expected"},
        {"both edges of one clock",
         ".model m\n.inputs c d\n.latch d q re c 0\n.latch d r fe c 0\n.end\n",
         "design.blif:4: latch r: fe c, but latch q (line 3): re c; one common clock is "
         "expected"},
        {"level-sensitive", ".model m\n.inputs c d\n.latch d q ah c 0\n.end\n",
         "design.blif:3: latch q: level-sensitive (ah), only edge-triggered latches are read"},
        {"asynchronous", ".model m\n.inputs c d\n.latch d q as c 0\n.end\n",
         "design.blif:3: latch q: asynchronous (as), only edge-triggered latches are read"},
        {"clock made by the model", ".model m\n.inputs d\n.latch d c 0\n.latch d q re c 0\n.end\n",
         "design.blif:4: latch q: clock c is made by the model, not an input"},
        {"unknown model", ".model m\n.inputs a\n.subckt adder x=a\n.end\n",
         "design.blif:3: .subckt adder: no model adder in the file"},
        {"unknown gate", ".model m\n.inputs a\n.gate nand2 A=a B=a O=y\n.end\n",
         "design.blif:3: .gate nand2: no model nand2 in the file"},
        {"unknown port", ".model m\n.subckt s \\\n z=a\n.end\n.model s\n.inputs x\n.end\n",
         "design.blif:3: .subckt s: model s has no port z"},
        {"connection without =", ".model m\n.subckt s x\n",
         "design.blif:2: .subckt s: x is not formal=actual"},
        {"black box", ".model m\n.subckt bb a=a\n.end\n.model bb\n.inputs a\n.blackbox\n.end\n",
         "design.blif:2: .subckt bb: model bb is a black box"},
        {"model inside itself", ".model m\n.subckt s\n.end\n.model s\n.subckt s\n.end\n",
         "design.blif:5: .subckt s: model s contains itself"},
        {"model twice", ".model m\n.end\n.model m\n.end\n",
         "design.blif:3: model m is defined twice, first on line 1"},
        {"signal defined twice", ".model m\n.inputs a\n.names a y\n1 1\n.names y\n1\n.end\n",
         "design.blif:5: y is defined twice, first on line 3"},
        {"input and output", ".model m\n.inputs a b\n.outputs c \\\n b\n.end\n",
         "design.blif:4: signal b is both an input and an output"},
        {"input defined by logic", ".model m\n.inputs a\n.names a\n1\n.end\n",
         "design.blif:3: a is defined twice, first on line 2"},
        {"unknown directive", ".model m\n.inputs a\n.foo a\n",
         "design.blif:3: unknown directive .foo"},
        {"unsupported directive", ".model m\n.mlatch g d q c 0\n",
         "design.blif:2: directive .mlatch is not supported"},
        {"row of the wrong length", ".model m\n.inputs a b\n.names a b y\n1 1\n",
         "design.blif:4: cover of y: row 1 1 has 2 values, expected 3"},
        {"row value", ".model m\n.inputs a b\n.names a b y\n1x 1\n",
         "design.blif:4: cover of y: row 1x 1: x is no input value, expected 0, 1 or -"},
        {"row output", ".model m\n.inputs a\n.names a y\n1 -\n",
         "design.blif:4: cover of y: row 1 -: - is no output value, expected 0 or 1"},
        {"on-set and off-set mixed", ".model m\n.inputs a\n.names a y\n1 1\n0 0\n",
         "design.blif:5: cover of y: row 0 0: rows with output 1 and 0 in one cover"},
        {"row outside a cover", ".model m\n.inputs a\n11 1\n",
         "design.blif:3: word 11 outside a .names block"},
        {"directive before .model", ".inputs a\n", "design.blif:1: .inputs outside a .model"},
        {".conn words", ".model m\n.conn a\n",
         "design.blif:2: .conn needs two names, a source and a copy"},
        {"no model", "# nothing\n", "design.blif:1: no .model in the file"},
        {"a file cut short", ".model m\n.outputs y\n.names y\n1\n",
         "design.blif:4: model m has no .end"},
        {"a model without .end", ".model m\n.model n\n.end\n",
         "design.blif:2: model m has no .end"},
    });
}

// Cells become the same covers and registers as .names and .latch, with the pins as inputs. A
// plain register needs no cover. Where a synchronous reset or an enable shapes the next value, a
// cover computes it under a generated name, and the register keeps Q's name. An asynchronous reset
// acts on Q at once, so Q becomes a cover over the reset and a separately named state.
TEST(StandardBlif, ReadsYosysCellsAsTheirLogic) {
    // For $_MUX4_, row -1--101 has S=1 and T=0 and picks B, which shows that S is the low select
    // bit. For $_SDFFE_PN1P_ the reset is active at 0 and sets 1, so over r, e, d, q the row 00001
    // gives 1 from the reset alone. 10011 holds q=1 while the enable is off, and 11101 loads d=1.
    // Input 1101 has no row, since loading d=0 gives 0. The rows are listed counting upwards with
    // the first pin as the lowest bit, an order the comparison depends on.
    expect_reads({
        {"a gate is a cover over its pins",
         ".model m\n.inputs a b\n.outputs y\n.subckt $_ANDNOT_ A=a B=b Y=y\n.end\n",
         "a b | y | | a,b,y, 101;"},
        {"a wide multiplexer: one row per data pin, select S lowest",
         ".model m\n.inputs a b c d s t\n.outputs y\n"
         ".subckt $_MUX4_ A=a B=b C=c D=d S=s T=t Y=y\n.end\n",
         "a b c d s t | y | | a,b,c,d,s,t,y, 1---001 -1--101 --1-011 ---1111;"},
        {"a plain register is a latch of its Q, falling edge as fe, starting free",
         ".model m\n.inputs clk d\n.outputs q\n.gate $_DFF_N_ C=clk D=d Q=q\n.end\n",
         "d | q | d>q=x |"},
        {"a synchronous reset and an enable: the next value under Q's name",
         ".model m\n.inputs clk d r e\n.outputs q\n"
         ".subckt $_SDFFE_PN1P_ C=clk D=d R=r E=e Q=q\n.end\n",
         "d r e | q | q$next>q=x | r,e,d,q,q$next, 00001 01001 00101 01101 11101 00011 10011 01011 "
         "00111 10111 01111 11111;"},
        {"an asynchronous reset: the register has a name of its own, Q shows the reset",
         ".model m\n.inputs clk d r\n.outputs q[1]\n.subckt $_DFF_PN0_ C=clk D=d R=r Q=q[1]\n"
         ".end\n",
         "d r | q[1] | q$next[1]>q$state[1]=x | r,d,q$state[1],q$next[1], 1101 1111; "
         "r,q$state[1],q[1], 111;"},
        {"generated names never take a name of the model",
         ".model m\n.inputs clk d r q$next\n.outputs q\n"
         ".subckt $_SDFF_PP0_ C=clk D=d R=r Q=q\n.end\n",
         "d r q$next | q | q$next#2>q=x | r,d,q,q$next#2, 0101 0111;"},
        {"cells with plain latches on the one clock, inside a model of the file",
         ".model top\n.inputs clk a\n.outputs y\n.latch a x re clk\n"
         ".subckt half clk=clk i=x o=y\n.cname u\n.end\n"
         ".model half\n.inputs clk i\n.outputs o\n.subckt $_NOT_ A=i Y=n\n"
         ".subckt $_DFF_P_ C=clk D=n Q=o\n.end\n",
         "a | y | a>x=x u/n>y=x | x,u/n, 01;"},
        {"a model of the file takes precedence over the library",
         ".model m\n.inputs a b\n.outputs y\n.subckt $_AND_ A=a B=b Y=y\n.end\n"
         ".model $_AND_\n.inputs A B\n.outputs Y\n.names A B Y\n00 1\n.end\n",
         "a b | y | | a,b,y, 001;"},
    });
}

// Clock pins of cells and clocks of .latch lines fall under one common rule, so a cell can
// conflict with a latch; in these messages a cell is identified by its type and the signal on Q. A
// cell of a known but unsupported kind is refused with that kind, whereas a name that fits no
// cell, such as $_DFF_X_, gets the ordinary message of a missing model.
TEST(StandardBlif, NamesTheLineAndTheCellOfEachRefusedCell) {
    expect_reads({
        {"both edges",
         ".model m\n.inputs c d\n.subckt $_DFF_N_ C=c D=d Q=q\n"
         ".subckt $_DFF_P_ C=c D=d Q=r\n.end\n",
         "design.blif:4: $_DFF_P_ r: re c, but $_DFF_N_ q (line 3): fe c; one common clock is "
         "expected"},
        {"a cell and a latch on two clocks",
         ".model m\n.inputs c k d\n.latch d q re c\n"
         ".subckt $_DFFE_PP_ C=k D=d E=d Q=r\n.end\n",
         "design.blif:4: $_DFFE_PP_ r: re k, but latch q (line 3): re c; one common clock is "
         "expected"},
        {"a latch cell", ".model m\n.inputs e d\n.subckt $_DLATCH_P_ E=e D=d Q=q\n.end\n",
         "design.blif:3: .subckt $_DLATCH_P_: a level-sensitive latch, only edge-triggered "
         "registers and logic are read"},
        {"a latch cell with set and reset",
         ".model m\n.inputs e d\n.subckt $_DLATCHSR_PPP_ E=e S=d R=d D=d Q=q\n.end\n",
         "design.blif:3: .subckt $_DLATCHSR_PPP_: a level-sensitive latch, only edge-triggered "
         "registers and logic are read"},
        {"a set-reset latch", ".model m\n.inputs s r\n.subckt $_SR_NP_ S=s R=r Q=q\n.end\n",
         "design.blif:3: .subckt $_SR_NP_: a set-reset latch, only edge-triggered registers and "
         "logic are read"},
        {"a tristate buffer", ".model m\n.inputs a e\n.gate $_TBUF_ A=a E=e Y=y\n.end\n",
         "design.blif:3: .gate $_TBUF_: a tristate buffer, only edge-triggered registers and logic "
         "are read"},
        {"a pin the cell lacks", ".model m\n.inputs a\n.subckt $_NOT_ A=a \\\n B=a Y=y\n.end\n",
         "design.blif:4: .subckt $_NOT_: cell $_NOT_ has no pin B"},
        {"a pin left out", ".model m\n.inputs c d\n.subckt $_DFFE_PP_ C=c D=d Q=q\n.end\n",
         "design.blif:3: .subckt $_DFFE_PP_: pin E is not connected"},
        {"a pin twice", ".model m\n.inputs a\n.subckt $_BUF_ A=a A=a Y=y\n.end\n",
         "design.blif:3: .subckt $_BUF_: pin A is connected twice"},
        {"a name that is no cell", ".model m\n.inputs a\n.subckt $_DFF_X_ C=a D=a Q=q\n.end\n",
         "design.blif:3: .subckt $_DFF_X_: no model $_DFF_X_ in the file"},
        {"Q driven twice", ".model m\n.inputs a\n.names a q\n1 1\n.subckt $_FF_ D=a Q=q\n.end\n",
         "design.blif:5: q is defined twice, first on line 3"},
    });
}

} // namespace
