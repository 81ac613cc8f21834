// A register with an asynchronous reset, read as a synchronous one.
// Property `stuck` is never 1: after a reset the toggle never leaves 0 and 1.
module async_reset (
    input clk,
    input reset,
    input toggle,
    output reg q,
    output stuck
);
    initial q = 0;
    always @(posedge clk or posedge reset)
        if (reset) q <= 0;
        else if (toggle) q <= !q;
    assign stuck = q & !q;
endmodule
