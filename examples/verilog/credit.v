// Credit-based flow control: the sender holds credits for the receiver's buffer of four
// entries, spends one per word sent and gets one back per word the receiver frees. A
// synchronous reset fills the credits. Property `overflow` (a word sent without credit) is
// never 1 after reset; from a free start the counter may hold 7, a value reset removes.
module credit (
    input clk,
    input rst,
    input send_request,
    input credit_return,
    output send,
    output reg [2:0] credits,
    output overflow
);
    localparam DEPTH = 3'd4;

    // A word goes only while a credit is left; a return never raises the count past DEPTH.
    assign send = send_request && credits != 3'd0;
    wire give_back = credit_return && credits != DEPTH;

    always @(posedge clk) begin
        if (rst) credits <= DEPTH;
        else case ({send, give_back})
            2'b10: credits <= credits - 3'd1;
            2'b01: credits <= credits + 3'd1;
            default: credits <= credits;
        endcase
    end

    assign overflow = credits > DEPTH;
endmodule
