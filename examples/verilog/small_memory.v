// A memory of four 2-bit words, written only with even values.
// Property `odd_read` is never 1.
module small_memory (
    input clk,
    input write,
    input [1:0] write_address,
    input [1:0] read_address,
    input high_bit,
    output [1:0] read_data,
    output odd_read
);
    reg [1:0] words [0:3];
    integer i;
    initial
        for (i = 0; i < 4; i = i + 1)
            words[i] = 2'd0;

    always @(posedge clk)
        if (write) words[write_address] <= {high_bit, 1'b0};

    assign read_data = words[read_address];
    assign odd_read = read_data[0];
endmodule
