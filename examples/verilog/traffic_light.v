// A traffic light for two roads: a clocked state machine with initial values.
// Property: `both_green` is never 1.
module traffic_light (
    input clk,
    input car_waiting,
    output green_main,
    output green_side,
    output both_green
);
    localparam MAIN = 2'd0, MAIN_YELLOW = 2'd1, SIDE = 2'd2, SIDE_YELLOW = 2'd3;
    reg [1:0] state = MAIN;

    always @(posedge clk)
        case (state)
            MAIN: if (car_waiting) state <= MAIN_YELLOW;
            MAIN_YELLOW: state <= SIDE;
            SIDE: state <= SIDE_YELLOW;
            SIDE_YELLOW: state <= MAIN;
        endcase

    assign green_main = state == MAIN;
    assign green_side = state == SIDE;
    assign both_green = green_main & green_side;
endmodule
