// A decade counter with an enable: the count never leaves 0..9.
module decade (input clk, input enable, output reg [3:0] count);
    initial count = 0;
    always @(posedge clk)
`ifdef LATE_WRAP
        if (enable) count <= count == 10 ? 0 : count + 1;
`else
        if (enable) count <= count == 9 ? 0 : count + 1;
`endif
`ifdef FORMAL
    always @(*) a_max: assert (count <= 9);
    always @(*) c_nine: cover (count == 9);
`endif
endmodule
