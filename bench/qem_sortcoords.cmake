# Chaining 10^3 to 10^4 picked points for the curve commands: time, the
# memory the chaining holds (linear in the points), and the chain checked
# against the plain rule with its whole table of distances.
kalv_bench(qem_sortcoords qem_sortcoords_bench.cpp LIBS qem_Main)
