// A 4-bit Gray-code counter: a multi-bit output, and a property over it.
// Property `two_bits_changed` is never 1: consecutive codes differ in one bit.
module gray_counter (
    input clk,
    output [3:0] gray,
    output two_bits_changed
);
    reg [3:0] count = 0;
    reg [3:0] previous = 0;
    always @(posedge clk) begin
        count <= count + 4'd1;
        previous <= gray;
    end
    assign gray = count ^ (count >> 1);
    wire [3:0] changed = gray ^ previous;
    assign two_bits_changed = (changed & (changed - 4'd1)) != 0;
endmodule
