// A counter modulo 6: 4 is reached after four steps, 7 never.
module modulo (input clk, input step, output reg [2:0] value);
    initial value = 0;
    always @(posedge clk)
        if (step) value <= value == 5 ? 0 : value + 1;
`ifdef FORMAL
    always @(*) c_four: cover (value == 4);
    always @(*) c_seven: cover (value == 7);
`endif
endmodule
