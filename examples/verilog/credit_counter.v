// Credits of a link: a send spends one, a credit coming back returns one. The count has an
// asynchronous active-low reset and a synchronous clear, and changes only on a send or a
// return; the tag of the last send is sampled on each send and cleared with the count.
// No register has an initial value: the design starts from its reset.
// Property `reset_ignored` is never 1: the reset sets the count at once, not at the next
// clock edge. Property `too_many` is never 1 after a reset, but fails from a free start.
module credit_counter (
    input clk,
    input rst_n,
    input clear,
    input send,
    input credit_back,
    input [1:0] tag,
    output reg [2:0] credits,
    output reg [1:0] last_tag,
    output can_send,
    output reset_ignored,
    output too_many
);
    always @(posedge clk or negedge rst_n)
        if (!rst_n)
            credits <= 3'd4;
        else if (clear)
            credits <= 3'd4;
        else if (send & can_send & !credit_back)
            credits <= credits - 3'd1;
        else if (credit_back & !send & credits != 3'd4)
            credits <= credits + 3'd1;

    always @(posedge clk)
        if (send) begin
            if (clear) last_tag <= 2'd0;
            else last_tag <= tag;
        end

    assign can_send = credits != 3'd0;
    assign reset_ignored = !rst_n & credits != 3'd4;
    assign too_many = credits > 3'd4;
endmodule
