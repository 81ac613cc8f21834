// A ring of four one-hot stages with no initial value: it is one-hot only once reset has
// been applied, which the first step assumes.
module ring (input clk, input reset, output reg [3:0] stage);
    always @(posedge clk)
        if (reset) stage <= 4'b0001;
        else stage <= {stage[2:0], stage[3]};
`ifdef FORMAL
    initial assume (reset);
    always @(*) if (!$initstate) a_one_hot: assert ($onehot(stage));
`endif
endmodule
