// A decade counter with an enable: the count never leaves 0..9.
module decade (input clk, input enable, output reg [3:0] count);
    initial count = 0;
    always @(posedge clk)
        if (enable) count <= count == 9 ? 0 : count + 1;
`ifdef FORMAL
    always @(*) a_max: assert (count <= 9);
    always @(*) c_nine: cover (count == 9);
`endif
endmodule
