// Two assumptions that no input keeps at once: there is no run, and the assertion must not
// be taken as proved.
module contradiction (input clk, input request, output reg grant);
    initial grant = 0;
    always @(posedge clk) grant <= request;
`ifdef FORMAL
    always @(*) assume (request);
    always @(*) assume (!request);
    always @(*) a_never: assert (!grant);
`endif
endmodule
