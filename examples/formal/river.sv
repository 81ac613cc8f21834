// The farmer, the wolf, the goat and the cabbage: the farmer crosses with at most one of
// them, and neither the wolf with the goat nor the goat with the cabbage may be left
// without him. The cover asks for a crossing of everyone; its trace is the solution.
module river (input clk, input [1:0] take, output done);
    // The bank of each (0 start, 1 far side).
    reg farmer = 0, wolf = 0, goat = 0, cabbage = 0;
    // take: 0 alone, 1 the wolf, 2 the goat, 3 the cabbage.
    always @(posedge clk) begin
        farmer <= !farmer;
        if (take == 1) wolf <= !wolf;
        if (take == 2) goat <= !goat;
        if (take == 3) cabbage <= !cabbage;
    end
    assign done = farmer && wolf && goat && cabbage;
`ifdef FORMAL
    // Only what is on the farmer's bank can cross with him.
    always @(*) assume (take != 1 || wolf == farmer);
    always @(*) assume (take != 2 || goat == farmer);
    always @(*) assume (take != 3 || cabbage == farmer);
    // Nobody is eaten.
    always @(*) a_safe_goat: assume (goat == farmer || (wolf != goat && cabbage != goat));
    always @(*) c_across: cover (done);
`endif
endmodule
