// A four-entry FIFO kept in a small memory, with its count checked step by step against
// the requests of the step before ($past).
module fifo (input clk, input reset, input push, input pop, input [3:0] data_in,
             output [3:0] data_out, output full, output empty);
    reg [3:0] memory [0:3];
    reg [1:0] write_at, read_at;
    reg [2:0] count;
    wire do_push = push && !full;
    wire do_pop = pop && !empty;
    assign full = count == 4;
    assign empty = count == 0;
    assign data_out = memory[read_at];
    always @(posedge clk) begin
        if (do_push) memory[write_at] <= data_in;
        if (reset) begin
            write_at <= 0;
            read_at <= 0;
            count <= 0;
        end else begin
            if (do_push) write_at <= write_at + 1;
            if (do_pop) read_at <= read_at + 1;
            count <= count + do_push - do_pop;
        end
    end
`ifdef FORMAL
    reg past_valid = 0;
    always @(posedge clk) past_valid <= 1;
    initial assume (reset);
    always @(*) if (!reset) a_count: assert (count <= 4);
    always @(*) if (!reset) a_pointers: assert (write_at - read_at == count[1:0]);
    always @(posedge clk)
        if (past_valid && !$past(reset) && $past(do_push) && !$past(do_pop))
            a_grows: assert (count == $past(count) + 1);
    always @(*) if (past_valid && !reset) c_full: cover (full);
`endif
endmodule
