// A counter without initial values and with a synchronous reset: it may start anywhere.
// Property `overflow` fails: from the free start 7 the count wraps at once. Property
// `odd_after_reset` would hold from a reset, but fails from a free start.
module free_start (
    input clk,
    input reset,
    input count_up,
    output overflow,
    output odd_after_reset
);
    reg [2:0] count;
    reg was_reset;

    always @(posedge clk) begin
        if (reset) count <= 0;
        else if (count_up) count <= count + 3'd2;
        if (reset) was_reset <= 1;
    end

    assign overflow = count_up & !reset & (count == 3'd7);
    assign odd_after_reset = was_reset & count[0];
endmodule
