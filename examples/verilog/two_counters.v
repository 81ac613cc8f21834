// A two-module hierarchy: two instances of one counter, fed the same enable.
// Property `differ` is never 1: the copies stay equal.
module counter (
    input clk,
    input enable,
    output reg [2:0] value
);
    initial value = 0;
    always @(posedge clk)
        if (enable) value <= value + 3'd1;
endmodule

module two_counters (
    input clk,
    input enable,
    output differ,
    output [2:0] first_value
);
    wire [2:0] a, b;
    counter u1 (.clk(clk), .enable(enable), .value(a));
    counter u2 (.clk(clk), .enable(enable), .value(b));
    assign differ = a != b;
    assign first_value = a;
endmodule
