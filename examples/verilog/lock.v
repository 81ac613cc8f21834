// A combination lock whose property fails: the code 1, 0, 1 opens it.
// Property `open` can become 1: the check finds the three steps that open it.
module lock (
    input clk,
    input reset,
    input digit,
    output open
);
    reg [1:0] matched = 0;
    always @(posedge clk)
        if (reset) matched <= 0;
        else case (matched)
            2'd0: matched <= digit ? 2'd1 : 2'd0;
            2'd1: matched <= digit ? 2'd1 : 2'd2;
            2'd2: matched <= digit ? 2'd3 : 2'd0;
            2'd3: matched <= 2'd3;
        endcase
    assign open = matched == 2'd3;
endmodule
