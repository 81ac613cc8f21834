// A lock that opens after the four digits of its code, entered one per step: the code is
// any constant ($anyconst), and the lock opens only once the last digit was right.
module password (input clk, input [3:0] digit, output reg open);
    reg [1:0] matched;
    initial matched = 0;
    initial open = 0;
`ifdef FORMAL
    wire [15:0] code = $anyconst;
`else
    wire [15:0] code = 16'h1234;
`endif
    wire [3:0] expected = code >> (4 * matched);
    always @(posedge clk) begin
        open <= matched == 3 && digit == expected;
        matched <= digit == expected ? matched + 1 : 0;
    end
`ifdef FORMAL
    // The digits of the last four steps, the latest first.
    reg [3:0] last1, last2, last3, last4;
    always @(posedge clk) {last4, last3, last2, last1} <= {last3, last2, last1, digit};
    // The lock opens only after the code, its lowest digit first.
    always @(*) if (open) a_needs_code: assert ({last1, last2, last3, last4} == code);
    always @(*) c_open: cover (open);
`endif
endmodule
