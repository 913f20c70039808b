// Principal stresses per second (the cubic solver and LAPACK's dsyev on
// the same tensors), and on plates of n × n quadrilaterals with stored
// boundary-element results: point values per second (pos_InterpPtVal,
// which should grow at most logarithmically with the element count), at
// random points and at points in order along a line as a line plot asks
// them, and the normal-traction and crack-opening passes (near-linear).
//
// BM_DependentRead gives the scale of a fresh query's rise: one read at a
// random place of 512 bytes an element, each read waiting for the one
// before. Release build, core 7, quiet machine, medians of five
// repetitions, at 10^3 .. 10^6 elements: 5.1, 20.3, 182, 312 ns and 5.2,
// 20.7, 179, 334 ns (0.5, 4.9, 49 and 488 MB); a fresh query in five rounds
// 1.15, 1.58, 2.19, 2.85; 1.16, 1.63, 2.15, 2.93; 1.19, 1.61, 2.21, 2.89;
// 1.20, 1.65, 2.24, 2.87; 1.17, 1.61, 2.24, 2.98 us. At 10^4 what a query
// reads still sits in the last-level cache (20 ns a read), from 10^5 on it
// does not (180 to 330 ns). The query rises by 0.52 to 0.63 us from 10^4
// to 10^5 and by 0.63 to 0.78 us from 10^5 to 10^6, about four such reads
// each time: four reads that wait one for another (the grid cell, the
// leaf's records and coordinates, the value places, the values) and
// miss the caches at 10^5 and 10^6 but not at 10^4. With a query's own
// work (about 1.5 us) unchanged, the time at 10^6 stays within 1.5 times
// that at 10^4 only for a query that waits for at most two or three such
// reads in a row. The time stamp counter read around the steps of a
// query (a build for the purpose, 10^4 -> 10^6; the reads do not wait for
// earlier instructions, so the borders blur a little): the slot search
// 0.14 -> 0.47 us, listing the candidates 0.18 -> 0.41 us, measuring them
// 1.04 -> 1.32 us, reading and interpolating the values 0.22 -> 0.58 us:
// the rise is spread over every step that reads at a fresh place.
//
// Measured after point location's records shrank from 48 to 32 bytes on
// 32-byte boundaries (the class pointer taken from the type, type and node
// count a byte each, the copied coordinates' place from the slot), so that a
// leaf's four records take two cache lines (three when the leaf starts on an
// odd slot) rather than three or four, and the array 32 MB rather than 48
// at 10^6 elements. Release build, core 5, CPU time per fresh query,
// medians of five repetitions, base and this build in turn, five rounds,
// load 4 to 10 (other builds and benchmarks beside), at 10^4, 10^5 and
// 10^6 elements: 2.16, 2.72, 4.33; 1.89, 2.38, 3.57; 1.80, 2.43, 3.16;
// 1.69, 2.38, 3.09; 1.70, 2.33, 3.23 us against 2.26, 3.09, 4.15; 2.24,
// 2.99, 3.50; 1.85, 2.58, 3.32; 2.23, 2.72, 3.15; 1.93, 2.61, 3.08 us.
// Faster at 10^4 and 10^5 in every round (medians of the five 1.80 against
// 2.23 us and 2.38 against 2.72 us), at 10^6 within the spread (3.23
// against 3.32 us): the smaller records help most where the index nearly
// fits the second-level cache. From 10^4 to 10^6 a fresh query takes 1.76
// to 2.0 times as long in these rounds (1.41 to 1.84 before), the rise
// now the larger because 10^4 gained. Under perf (cpu-clock sampling only:
// this machine is a virtual one without counters) at 10^6, base: of the
// location's samples in its slot search a third sit at the prefetch of the
// grid cell's places and a quarter at that of the leaf's copied
// coordinates, a sixth each at the first reads of the cell's list and the
// records; in locate and choose_nearest most sit at the prefetches of the
// value block's run, the node values and the element values. The
// prefetches themselves wait, as for page walks, although the index arrays
// and the value block lie on huge pages (208 MB of huge pages in the
// process at 10^6): in a virtual machine whose host backs its memory with
// small pages a walk probably stays long whatever the guest's page size,
// so that what a fresh query costs at 10^6 is about one walk per array it
// reads at a fresh place (the grid, the records, the coordinates, the value
// block, the node and the element values).
//
// Measured after the location grid kept each cell's leaf list in places of
// its own (the same number per cell, longer lists going on in an overflow),
// so that a point's list is asked for with its cell rather than after a
// read of where it starts (at 10^6 elements 273,529 cells, 1,112,573 leaf
// entries, four a cell on average, six places a cell). Under perf at 10^6
// the reads of the list's start and of its first leaf had been about a
// third of location's samples. Release build, core 4, CPU time per fresh
// query, min / median of five repetitions, base and this build in turn,
// load 8 to 11 (builds beside in the first five rounds): at 10^6 elements
// 3.16/4.18, 3.80/4.51, 3.12/3.98, 3.58/4.22, 2.98/3.10, 2.67/2.78,
// 2.99/3.11, 2.58/2.59, 2.63/2.70, 2.81/2.83, 2.87/2.90, 2.71/2.73 us
// against 3.12/3.20, 2.99/3.10, 3.24/3.48, 3.33/3.93, 5.07/5.24,
// 3.07/3.11, 3.25/3.37, 2.69/2.86, 3.21/3.29, 2.83/2.93, 2.84/2.92,
// 2.59/2.90 us (medians of the twelve 3.00 against 3.16; slower in the
// first four rounds, faster in the seven quieter ones); at 10^4 medians
// of nine 2.03 against 2.11 us, minima 1.76 against 1.74 us. Four more
// rounds at load 3 to 4, at 10^4 and 10^6: 1.81/1.81 and 2.55/2.61,
// 1.81/1.84 and 2.53/2.65, 1.75/1.76 and 2.44/2.49, 1.72/1.75 and
// 2.44/2.49 us against 1.77/1.81 and 2.69/2.75, 1.79/1.82 and 2.67/2.75,
// 1.73/1.75 and 2.60/2.67, 1.76/1.77 and 2.46/2.51 us: from 10^4 to 10^6
// a fresh query now takes 1.42 times as long by the medians (1.51
// before), 1.42 by the minima (as before).
//
// Measured after point location's prefetch helpers were always inlined:
// GCC's mod/ref analysis had taken them (their only effect a prefetch) for
// functions without effect and dropped every call, so location asked for
// nothing ahead, neither the value block's run nor the values (the
// disassembly held no prefetch outside the trees). Release build, core 4,
// CPU time per fresh query, min / median of five repetitions, base and this
// build in turn, load 1 to 9: at 10^4, 10^5 and 10^6 elements 2.04/2.11,
// 2.79/2.91, 3.27/3.36; 3.25/3.37, 3.04/3.32, 3.44/3.53; 2.24/2.30,
// 3.39/3.62, 3.28/3.47; 2.06/2.17, 2.93/2.99, 3.33/3.82 us against
// 3.36/3.49, 4.08/4.20, 3.77/4.05; 3.31/3.59, 4.35/4.35, 4.60/4.70;
// 2.35/2.43, 3.31/3.45, 3.86/4.23; 2.04/2.13, 3.25/4.06, 3.75/3.96 us; three
// more rounds at 10^4 and 10^6: 2.22/2.56 and 5.26/5.55, 2.10/2.15 and
// 3.58/3.61, 2.18/2.26 and 3.69/3.81 us against 2.82/3.31 and 4.05/4.80,
// 3.46/3.65 and 4.12/4.72, 2.60/2.72 and 4.13/4.52 us. At 10^6 faster in
// six rounds of seven (medians of the seven 3.61 against 4.52 us), at 10^4
// too (2.26 against 3.31 us). From 10^4 to 10^6 a fresh query still takes
// 1.5 to 1.8 times as long in the quieter rounds. Under perf the samples
// that waited on the record's copy and on the values' first reads now sit
// behind the prefetches themselves (a prefetch that misses the TLB waits
// for its page walk before it retires), about a tenth of a query behind
// the element values'. Tried and not kept: asking for the element values
// of the likeliest candidate together with its node values, three rounds
// at 10^4 and 10^6: 3.84/3.98 and 3.34/3.38, 2.12/2.16 and 3.61/3.91,
// 2.38/2.41 and 3.62/3.71 us, within the spread of the rounds above.
//
// Measured after point location told the found element's type and node
// count from its own records (elc_locate_point), so that a point query
// reads neither the analysis model's element record (48 bytes an element,
// in the program heap: a page walk and a miss of its own at 10^6, about
// an eighth of a query's samples under perf at the record's copy, though
// asked for ahead) nor asks for it ahead. Release build, core 4, CPU time
// per fresh query, min / median of five repetitions, base and this build in
// turn, load 4 to 9 (other builds beside): at 10^4 and 10^6 elements
// 3.65/3.75 and 4.64/4.71, 3.47/3.58 and 5.49/5.60 us against 3.58/3.93
// and 4.78/5.21, 3.53/3.59 and 4.64/4.79 us; at 10^4, 10^5 and 10^6
// 3.36/3.56, 4.16/4.26, 4.30/5.29; 3.75/3.80, 3.22/3.56, 4.45/4.57;
// 2.43/2.57, 3.49/4.59, 3.38/3.43 us against 2.90/3.26, 4.43/4.60,
// 4.86/5.34; 3.26/3.81, 4.49/4.51, 4.72/5.16; 2.74/3.21, 3.44/3.65,
// 5.69/5.86 us. The medians at 10^6 fall in four rounds of five (median of
// the five 4.71 against 5.21 us), at 10^4 they move within the spread;
// from 10^4 to 10^6 a fresh query takes 1.2 to 1.56 times as long, against
// 1.33 to 1.83 in the same rounds. The same change with the record still
// asked for ahead, four earlier rounds against base at 10^4, 10^5, 10^6:
// medians 2.89, 3.43, 4.95; 3.56, 3.48, 4.91; 3.68, 4.12, 3.84; 3.76, 4.16,
// 4.64 us against 2.98, 3.85, 5.94; 3.68, 3.54, 5.11; 3.26, 4.32, 5.84;
// 3.93, 4.60, 5.47 us. Not done: a copy of the values a query reads, packed
// per element beside the value block. The analysis model hands out its
// value arrays writable (and its tables are open), so values written after
// the copy was made could not be seen by it: only the places of the values
// may be kept beside the index, never the values. What is left at 10^6 is
// the node and element values themselves (about 3 in 10 of a query's
// samples wait on their first read) and the location's grid list, leaf
// regions and records.
//
// Measured after the location index's own arrays (its element records,
// 48 bytes an element, its copy of the node coordinates and node positions,
// and the grid's lists of leaf regions; about 140 MB at 10^6 elements) were
// laid out like the value block, from a 2 MB boundary with huge pages asked
// for once an array reaches 2 MB: a fresh query reads a grid list, a few
// records and their node coordinates at places of their own, each a page
// walk before. Release build, core 4, CPU time per fresh query, min / median of
// five repetitions, base and this build in turn, four rounds, at 10^3 ..
// 10^6 elements: 1.61/1.88, 2.38/2.60, 3.30/3.30, 4.54/5.09; 2.07/2.39,
// 3.34/3.49, 4.71/5.02, 4.80/5.38; 1.56/1.61, 2.54/2.63, 3.24/3.53,
// 4.27/4.39; 1.92/2.18, 3.16/3.21, 5.35/5.52, 5.99/6.03 us against
// 1.71/1.72, 2.63/2.70, 3.49/3.71, 4.66/5.07; 1.90/2.45, 3.53/3.58,
// 5.22/5.34, 5.77/6.44; 1.68/1.80, 2.83/2.85, 4.87/5.01, 4.86/5.54;
// 1.65/1.88, 2.78/3.01, 3.91/4.74, 6.44/6.72 us (a sanitized build
// compiling beside the first three rounds). At 10^6 the medians drop by 16,
// 21 and 10 % in three rounds and are level in one; at 10^4 they move
// within the spread. From 10^4 to 10^6 a fresh query now takes 1.5 to 2.0
// times as long against 1.8 to 2.2 in the same rounds: the machine's drift
// between the sizes still decides more of the ratio than the code does.
// What is left of the page walks reads the analysis model's element
// record and the node values, both from the program heap. Tried and not
// kept: the model's element records on huge pages too, two rounds at 10^4
// and 10^6: 2.95/3.26 and 6.05/6.35, 2.48/2.58 and 4.77/4.80 us against
// 2.80/2.85 and 5.61/5.78, 3.16/3.95 and 4.35/4.46 us, no gain.
//
// Measured after the value block (the runs of pointers to each element's
// values) was laid out from a 2 MB boundary with huge pages asked for
// (madvise, before its pages are first touched) once it reaches 2 MB, about
// 32 pages instead of 16,000 at 10^6 elements (62 MB of it in huge pages
// there; 2 MB more memory at most). Release build, core pinned, CPU time per
// fresh query, min / median of five repetitions, the two builds in turn, at
// 10^3 .. 10^6 elements: 2.54/2.70, 4.03/4.05, 5.04/5.10, 5.75/5.94;
// 2.27/2.51, 3.52/4.07, 5.10/5.14, 5.75/6.39; 2.12/2.25, 3.46/3.90,
// 4.73/4.94, 5.90/6.21; 2.05/2.24, 3.09/3.43, 4.78/5.48, 4.73/5.46 us
// against 2.55/2.66, 4.00/4.24, 5.39/5.56, 6.49/6.66; 2.33/2.50, 3.88/4.01,
// 4.98/5.45, 6.35/6.59; 2.33/2.36, 3.57/3.64, 5.13/5.49, 6.10/6.80;
// 2.11/2.37, 3.07/3.76, 5.54/5.68, 5.30/6.23 us (a fifth round, a sanitized
// test run beside it: 1.93/2.25, 3.75/3.81, 4.99/5.01, 6.69/6.94 against
// 2.04/2.28, 3.35/3.82, 5.11/5.29, 5.25/6.20). Faster at 10^6 in four rounds
// of five, by 3 to 12 % on the medians; from 10^4 to 10^6 a fresh query
// takes 1.5 to 1.6 times as long, against 1.6 to 1.9. Cycled points and
// points along a line, one round: 2.08/2.37, 3.54/4.17, 3.98/4.95, 6.12/6.45
// and 1.68/1.96, 2.51/2.54, 2.54/2.95, 2.41/2.45 us against 2.11/2.30,
// 2.77/3.43, 3.93/4.42, 6.09/6.55 and 1.50/2.10, 1.64/1.66, 1.95/2.10,
// 2.77/3.12 us, within the spread (at 10^4 the block is below 2 MB and the
// code the same). Tried and not kept (one session, min / median at 10^6
// against 4.94/5.00 and 4.77/5.54 us before): asking for the found element's
// element values together with its node values, 5.34/6.05 us; asking for
// every candidate's run as the candidates are listed and every measured
// candidate's values, 6.03/6.35 and 6.65/6.74 us, with the huge pages
// 5.56/5.87, 6.01/6.38 and 5.95/6.49 us: the extra requests for the
// candidates not chosen (about eight lines each) probably wait in the same
// queues as the walk's and the coordinates' misses. For scale, a query that
// reads no values at all takes 3.51/3.91 us at 10^6 and 2.21/2.65 us at
// 10^4: the values cost about 1.5 to 2 us of a fresh query at 10^6.
//
// Measured after point location found the k-d tree's leaves holding a
// query point from a grid of the leaves' regions kept with its copy of the
// mesh (each leaf's region, the intersection of the bounds on the way
// down, listed in every cell it touches, about one cell a leaf: one cell's
// list instead of a node a level), and tested the leaves' boxes on its
// element records (the same boxes). Under callgrind's cache simulation (32
// MB last level; counts of a run of about 1,300 fresh queries less those of
// a run of about 120, so the index build drops out) a fresh query at 10^5
// elements takes 17,360 instructions against 19,090, 23.2 first-level and
// 15.3 last-level read misses against 31.5 and 17.3; the slot search alone
// 310 instructions, 8.0 and 5.0 misses (its records then hit for the
// candidates) against the walk's 2,140, 11.8 and 5.2. Of what is left at
// 10^5, about 9 last-level misses read the found element's values. Memory:
// about 4 runs of 32 bytes a leaf (a leaf holds 4 elements), 32 MB at 10^6.
// RelWithDebInfo, CPU time per fresh query, min / median of three, the two
// builds run in turn, load 4 to 15: at 10^4 and 10^6 elements 2.35/2.43
// and 3.54/3.56, 2.20/2.25 and 3.45/3.48, 2.46/2.48 and 3.56/3.71,
// 2.56/2.57 and 4.26/4.29, 2.64/2.77 and 4.22/4.35 us against 2.85/2.88
// and 6.04/6.13, 2.47/2.53 and 4.70/4.75, 2.31/2.63 and 4.45/4.63,
// 2.84/2.91 and 5.24/5.26, 2.93/3.06 and 5.81/8.07 us; at 10^3 .. 10^6 in
// one run 1.76/1.77, 2.25/2.27, 3.27/3.40, 4.05/4.14 us against 1.86/1.86,
// 2.43/2.46, 3.58/3.78, 4.49/4.61 us. From 10^4 to 10^6 a fresh query now
// takes 1.5 to 1.8 times as long, against 1.8 to 2.1 before. Tried and
// not kept: twice as many cells (about 5.8 runs a leaf): 15.1 last-level
// misses at 10^5, and 3.67/3.99 and 3.75/4.03 us at 10^6 against
// 3.45/3.62 and 3.56/3.71 us, no gain for more memory.
//
// Measured after a point query read the found element's values through a
// run of pointers kept with the search index (per element position its
// nodes' and its own value arrays, 64 bytes for a 4-node element, made with
// the index), and point location asked ahead for the values from it,
// instead of reading the element's connectivity, its nodes' and its own
// response entries and the element's pointer list. The plate numbers its
// elements and inner nodes column by column (an element's nodes are two
// pairs of consecutive numbers a column apart, the rim's nodes last): the
// fixture has a structured mesher's locality, not scattered numbers.
// Under callgrind's cache simulation (32 MB last level; a run of many fresh
// queries less a run of one, the index build dropping out) a fresh query
// at 10^4 elements takes 18,360 instructions against 18,380, 25.4 first-level
// read misses against 30.3, none in the last level either way; at 10^5
// 19,200 instructions against 19,260, 30.2 first-level and 8.0 last-level
// read misses against 34.9 and 15.1 (the element's values read about 4,
// against about 10 before with their entries). Memory: 64 bytes an element
// of at most four nodes (128 with eight-node elements), 64 MB at 10^6.
// RelWithDebInfo, CPU time per query, the two builds run at the same time,
// three repetitions each, at load 5 to 8, fresh points at 10^4 .. 10^6
// elements, min / median: 2.59/2.91, 3.76/3.77, 5.58/5.85 us against
// 2.73/2.75, 4.03/4.05, 5.89/5.90 us; the cycled points 2.42/2.49,
// 3.65/3.77, 6.40/6.41 us against 2.67/2.68, 3.90/3.98, 6.04/6.28 us. A
// second round at 10^5 and 10^6 (load 1 to 6): fresh 3.72/3.78 and
// 5.30/5.41 us against 3.85/3.88 and 5.43/5.62 us, cycled 3.82/4.41 and
// 4.79/4.86 us against 3.61/3.66 and 4.71/4.85 us. Fresh queries gain 3 to
// 7 % at 10^5 and 10^6, cycled ones are within the spread; from 10^4 to
// 10^6 fresh queries still take about 2.1 times as long. What is left of
// the last-level misses at 10^5 is the tree walk (about 5), the element's
// values themselves (four element-node arrays and the node values, about
// 4) and the candidates' records.
//
// BM_InterpPtVal now asks every query at a fresh scattered place (the 4096
// points cycled before stay as BM_InterpPtValLocal): once warm, the cycled
// points read less than a 32 MB last level holds even at 10^6 elements, so
// they hid the misses a real scattered query meets. Under callgrind's cache
// simulation (32 MB last level; counts of a short run less those of a run of
// one query, so the index build drops out) a fresh query at 10^4 elements
// takes 18,420 instructions, 4,650 data reads and 2,470 writes, 30.4
// first-level read misses and none in the last level: about 11,700
// instructions measure the candidates (elc_closest_on_surface_nodes), 1,740
// walk the k-d tree, 2,100 read and interpolate the element's values; the
// first-level misses are the tree walk's (8) and the element's node and
// element values (14.5). At 10^5 elements: 19,370 instructions (the walk
// a few levels deeper), 35.0 first-level and 16.5 last-level read misses,
// of which 9.2 read the found element's node and element values
// (pos_GetElemNodeResp, AitGetElemResponse), 3.0 walk the tree and 2.7 go
// to the candidates' records and node coordinates. The work of a query
// hardly grows with the mesh; its misses do. RelWithDebInfo, CPU time per
// query, min / median of three, unchanged code: at load 17 to 18 fresh
// points at 10^3 .. 10^6 elements 2.07/2.07, 3.27/3.33, -, 7.45/7.47 us,
// cycled 2.17/2.31, 4.42/4.43, 5.99/6.55, 6.86/7.62 us; at load 15 to 29
// at 10^4 and 10^6 fresh 4.59/4.59 and 6.82/10.0 us, cycled 3.26/3.44 and
// 7.58/8.30 us. Tried, one round only and not kept: the k-d tree's entry
// and box blocks in huge pages (madvise), fresh 2.96/3.05 and 7.28/7.81 us,
// cycled 3.06/3.92 and 5.75/6.13 us at load 14 to 18, within the spread.
//
// Measured after point values stopped clearing their 4 kB node-value
// table (a read fills the rows and columns interpolated), figures taken
// with the tree change tried below still in. Under callgrind's cache
// simulation (32 MB last level, counts over many queries after the
// caches are warm): at 10^4 elements 18,560 instructions and 2,460 data
// writes a query against 18,760 and 2,950, at 10^6 20,510 and 2,720 against
// 20,800 and 3,240; no read of a query misses the last level at either size
// (the 4096 points cycled here touch less than 32 MB), first-level data read
// misses 30.4 and 38.8 against 30.6 and 38.0. RelWithDebInfo, CPU time per
// query, min / median of five repetitions, the two builds run at the same
// time, load 17 to 20, random points at 10^3 .. 10^6 elements: 1.64/1.83,
// 2.68/3.72, 5.62/5.90, 5.92/6.18 us against 1.65/1.69, 2.64/2.98,
// 4.59/5.73, 6.12/6.58 us, within the spread.
// Tried and not kept: the k-d tree's slot search settling a leaf from coarse
// codes of its boxes (grown by the tolerance, ties decided on the boxes)
// kept in the leaf's unused walk node, so that a leaf's boxes are not read:
// at load 17 to 23 1.56/1.59, 2.51/2.69, 4.39/4.76, 8.22/8.79 us against
// 1.69/2.05, 3.33/3.41, 4.43/4.85, 8.16/8.66 us, no gain at 10^6; of the
// instructions saved above the clear accounts for all, and the first-level
// misses rose a little.
//
// Measured after point location asked ahead for what the caller reads of
// the element it finds (its record and connectivity, its nodes' and its own
// response entries, then the values they point to): the entries while the
// candidate nearest by its bound is measured, what they point to while the
// others are, the element values once the element is chosen; the node
// positions are copied beside the candidates' node coordinates for it.
// Where the time went before (callgrind's cache simulation, 32 MB last
// level, which does not model prefetches): at 10^4 elements no read of a
// query misses the last level; at 10^5 about 9 a query do reading the found
// element's node and element values (pos_GetElemNodeResp and the Ait
// accessors) and about 4 in the tree walk; most instructions (about 12,000
// of 17,000 a query at 10^4) measure 1.9 candidates on average. RelWithDebInfo,
// CPU time per query, min / median of five repetitions, the two builds run
// at the same time, this change against before, random points at 10^3 ..
// 10^6 elements: at load 11 to 20 2.0/2.2, 3.1/3.7, 5.7/6.5, 6.2/8.7 us
// against 2.0/2.2, 2.8/3.5, 5.7/6.2, 10.3/12.6 us (another round at 10^6:
// 6.9/8.8 against 8.4/9.4 us); at load 5 to 14 1.7/1.8, 2.3/2.5, 3.9/4.1,
// 5.3/5.6 against 1.8/1.9, 3.2/3.5, 3.8/4.4, 5.2/5.9 us; at load 2 to 5
// 1.5/1.6, 2.2/2.3, 4.0/4.0, 5.8/6.5 against 1.5/1.6, 2.3/2.4, 3.8/3.9,
// 5.9/6.5 us; at load 5 to 6 1.5/1.6, 2.1/2.1, 3.2/3.3, 7.7/8.4 against
// 2.1/2.1, 2.8/3.1, 4.6/5.0, 5.7/6.1 us, and at 10^6 alone (seven
// repetitions) 6.1/6.3 against 6.0/6.2 us. Along a line, same rounds:
// 2.2/2.4, 1.9/2.1, 2.3/2.7, 2.6/2.7 against 2.3/2.5, 2.7/2.8, 2.2/2.3,
// 2.6/3.2 us; 1.4/1.4, 1.6/1.7, 1.8/1.8, 2.3/2.3 against 1.4/1.4, 1.7/1.7,
// 1.9/1.9, 2.4/2.5 us; 1.4/1.4, 1.7/1.7, 1.9/2.0, 2.4/2.5 against 1.6/1.6,
// 1.9/2.0, 2.1/2.3, 2.2/2.3 us; 1.7/1.8, 2.1/2.2, 2.5/2.6, 2.3/2.4 against
// 1.5/1.5, 1.7/1.8, 2.0/2.0, 2.4/3.0 us. A gain at 10^6 under heavy load
// only (where a miss costs most); at light load within the spread. From 10^4
// to 10^6 random queries take about 2.3 to 2.8 times as long at light load,
// along a line about 1.4: the walk's misses (about 46 a query at 10^6) are
// what is left of the rise.
//
// Measured after the k-d tree walk read both children's bounds from one
// 64-byte node per entry (bounds, child positions and box run side by side, a
// copy made with the tree) instead of from the two children's own entries
// (RelWithDebInfo, shared 8-core machine at load 13 to 18, CPU time per query,
// min / median of five repetitions, the two builds run at the same time):
// random points at 10^3 .. 10^6 elements 2.0/2.2, 3.8/4.0, 5.7/6.8, 9.3/10.2
// us against 2.4/2.6, 4.2/4.4, 5.8/6.0, 9.0/10.2 us before; a second round at
// 10^4 and 10^6 3.0/3.4 and 6.3/8.9 us against 3.2/3.4 and 7.5/8.9 us. Along a
// line 1.8/1.9, 2.2/2.4, 2.4/2.4, 3.9/4.7 us against 2.1/2.4, 1.8/2.6,
// 2.2/2.9, 4.3/4.6 us (second round at 10^4 and 10^6: 2.0/2.1 and 2.8/4.0
// against 2.1/2.4 and 2.5/4.1 us). The tree alone (bench_kdtree, 10^6 boxes,
// three runs): 4.1 to 5.0 us against 5.7 to 6.5 us; under callgrind's cache
// simulation 70 first-level data misses and 1560 data reads per query against
// 95 and 2050. Huge pages asked for the walk nodes and boxes (madvise) gave
// 7.6/8.9 and 8.4/9.6 us at 10^6 in the two rounds, no gain, and are not used.
// From 10^4 to 10^6 random queries still take about 2.5 times as long; along a
// line about 2 times.
//
// Measured after point location kept its working lists (tree walk stack,
// candidates, their order) between queries, only elements marked as lying
// on a crack were asked for their crack-face sides, an element's node and
// element value records were all located before any was read, and the
// tree's entries went back to plain depth-first order (RelWithDebInfo,
// shared 8-core machine at load 22 to 34, CPU time per query, medians of
// three; "before" at the session's start and beside the second round):
// random points at 10^3 .. 10^6 elements 2.9 / 5.0 / 6.8 / 8.1 and 2.0 /
// 4.8 / 5.2 / 9.0 us against 2.7 / 3.8 / 5.8 / 8.2 and 2.4 / 5.8 / 8.3 /
// 9.3 us before; along a line 1.7 / 2.0 / 3.0 / 4.2 and 2.0 / 2.7 / 2.7 /
// 3.8 us against 1.6 / 1.9 / 2.5 / 5.3 and 2.2 / 3.0 / 2.6 / 4.1 us. With
// the walk also fetching a right child's bound while it tests the left
// one (third round, load falling): 1.9 / 3.2 / 5.5 / 8.3 us random, 1.9 /
// 2.3 / 2.1 / 2.6 us along a line (the tree alone, bench_kdtree at 10^6
// boxes: 4.7 against 5.3 us, five runs each). The six-level pieces (the
// other changes in, first round): 2.3 / 4.3 / 6.2 / 8.0 us random, 1.7 /
// 2.1 / 2.8 / 4.6 us along a line, no gain over depth-first, so the tree
// is depth-first again. At 10^6 a query now spends about a third of its
// time in the tree walk (waiting for children's bounds), a fifth reading
// the element's values, a fifth measuring candidates and a tenth in the
// location's own bookkeeping; no allocation and no crack-mate reads
// remain. The rise with the mesh is the walk and those reads leaving the
// caches (and pages) under load.
//
// Measured after the tree's entries were laid out in pieces of six levels
// with an entry's two children side by side (RelWithDebInfo, shared
// machine, CPU time per query, medians of three; this layout / the
// depth-first one / before the tree-ordered copy): random points at 10^3
// .. 10^6 elements 1.9 / 3.5 / 6.9 / 9.4 us against 2.5 / 4.0 / 6.4 /
// 10.7 us and 3.0 / 4.2 / 8.1 / 12.6 us; in a second session at 10^5 and
// 10^6 5.0 / 9.3 us against 7.0 / 9.4 us and 5.5 / 12.4 us. Along a line
// 1.9 / 2.5 / 3.5 / 4.0 us against 2.0 / 2.6 / 3.4 / 3.7 us and 1.8 / 2.1 /
// 2.5 / 3.8 us (second session, 10^5 and 10^6: 3.4 / 2.3 us against 2.4 /
// 2.9 us and 3.1 / 4.3 us). The copy in tree order is the gain; the
// blocked layout is within the spread of the depth-first one. At 10^6 a query spends about a quarter of its time in
// the tree walk, a sixth measuring candidates, a seventh each reading the
// element's node values and finding its crack-face mates, and a twelfth
// in allocation: the walk and those reads leaving the caches is the rise.
//
// Measured after the k-d tree was laid out in two blocks and point
// location measured its candidates from a copy of their node coordinates
// in tree order (RelWithDebInfo, shared 8-core machine at load 20 to 28,
// CPU time per query, medians of three, same session for both builds;
// spread about 20 %): random points 3.0 / 7.6-9.9 / 10.8-14.8 / 14.0 us at
// 10^3 .. 10^6 elements, before 2.8 / 7.9-8.9 / 11.0-14.0 / 19.3 us; along
// a line 2.0-2.9 / 4.3-6.0 / 4.7-5.9 / 6.7 us, before 2.2-2.8 / 4.3-4.4 /
// 4.8-5.6 / 8.1 us. Normal tractions and crack openings (unchanged code):
// 1.3 ms, 19 ms, 201 ms and 2.5-3.4 s at 10^3 to 10^6. The traction pass
// spends its time in constant-time walks of the mesh topology per element
// node (the vertex uses about a node, a face's parent chain, its surface
// frame): no search or list walk grows with the mesh, the rise per element
// (1.2 to 2.5-3.4 us) is those walks leaving the caches.
//
// Earlier figures:
// Measured (RelWithDebInfo, shared 8-core machine under heavy load, CPU
// time per query of pos_InterpPtVal, medians of three): 2.1 us at 10^3
// elements, 5.8 us at 10^4, 9.3 us at 10^5, 12.1 us at 10^6 (before the
// candidates were measured nearest first: 2.9, 8.2, 11.6 and 16.3 us in the
// same session). The k-d tree hands over the boxes of the leaf holding the
// point that lie within the search tolerance (0.01): 1.7 of them on average
// at 10^3, 3.6 at 10^4, 4.9 from 10^5 on, as the elements shrink below the
// tolerance; the rest of the rise is the mesh leaving the caches. (A plane
// plate once made k-d tree leaves of a quarter of all elements: 5.6, 19 and
// 134 us at 10^3, 10^4 and 10^5.) Principal stresses: 102 ns against
// dsyev's 630 ns (722 ns before a settled Newton iteration stopped at
// once). Normal tractions and crack openings together: 1.1 ms, 15 ms,
// 195 ms and 3.6 s at 10^3 to 10^6.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "Ait/Ait.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Pos/pos_bem.h"
#include "Pos/pos_elemresp.h"
#include "Utl/utl_echo.h"
#include "support/ait_models.h"
#include "support/geo_models.h"
#include "bench_plates.h"

extern "C" void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
                       double* w, double* work, const int* lwork, int* info);

namespace {

std::vector<float> tensors() {
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> u(-100.0f, 100.0f);
  std::vector<float> t(6 * 4096);
  for (float& x : t) x = u(rng);
  return t;
}

void BM_PrincipalStress(benchmark::State& state) {
  const std::vector<float> t = tensors();
  size_t i = 0;
  float p[3];
  for (auto _ : state) {
    pos_PrincipalStress(&t[6 * i], p);
    benchmark::DoNotOptimize(p);
    i = (i + 1) % 4096;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrincipalStress);

void BM_Dsyev(benchmark::State& state) {
  const std::vector<float> t = tensors();
  size_t i = 0;
  const int n = 3, lwork = 64;
  double work[64], w[3];
  int info = 0;
  for (auto _ : state) {
    const float* s = &t[6 * i];
    double a[9] = {s[0], s[3], s[4], s[3], s[1], s[5], s[4], s[5], s[2]};
    dsyev_("N", "U", &n, a, &n, w, work, &lwork, &info);
    benchmark::DoNotOptimize(w);
    i = (i + 1) % 4096;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Dsyev);

// A plate of n × n elements with results; built once per size.
void plate(int n) {
  if (!kb::bench_plate(n)) return;
  AitInitialize(aitSET);
  const int first3[3] = {0, 1, 2};
  for (int k = 1; k <= ait_num_nodes; ++k) {
    Ait3DVect c{};
    AitGetCoord(k, &c);
    const float u[3] = {c.x, 2 * c.y, 0.1f};
    AitDefineNodeResponse(k, 3, first3, u);
  }
}

// Point values at the points (x, y, z after one another) in turn, on the
// plate of state.range(0) squared elements.
void query_points(benchmark::State& state, const std::vector<float>& pts) {
  const size_t count = pts.size() / 3;
  size_t i = 0;
  float val[25];
  int codes[25];
  long found = 0;
  // The first query makes the mesh's search index; it is not timed.
  pos_InterpPtVal(0, &pts[0], nullptr, val, codes, 0);
  for (auto _ : state) {
    found += pos_InterpPtVal(0, &pts[3 * i], nullptr, val, codes, 0);
    i = (i + 1) % count;
  }
  state.counters["elements"] = ait_num_elements;
  state.counters["found"] = double(found) / double(state.iterations());
  state.SetItemsProcessed(state.iterations());
}

// A fresh place of the plate for every query: the point numbered i of a
// scattered sequence (a one-to-one 64-bit mix of i, two 24-bit parts mapped
// into the plate), so that what a query reads of the mesh is not left in
// the caches by an earlier query of the same point.
void fresh_point(std::uint64_t i, float pt[3]) {
  std::uint64_t z = i * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Two 24-bit fractions, exact in a float.
  const float scale = 1.0f / float(1 << 24);
  pt[0] = 0.001f + 0.998f * float(z & 0xFFFFFF) * scale;
  pt[1] = 0.001f + 0.998f * float((z >> 32) & 0xFFFFFF) * scale;
  pt[2] = 0;
}

// Point values at scattered points, each query a fresh place of the mesh.
void BM_InterpPtVal(benchmark::State& state) {
  plate(static_cast<int>(state.range(0)));
  float pt[3], val[25];
  int codes[25];
  long found = 0;
  std::uint64_t i = 0;
  // The first query makes the mesh's search index; it is not timed.
  fresh_point(i++, pt);
  pos_InterpPtVal(0, pt, nullptr, val, codes, 0);
  for (auto _ : state) {
    fresh_point(i++, pt);
    found += pos_InterpPtVal(0, pt, nullptr, val, codes, 0);
  }
  state.counters["elements"] = ait_num_elements;
  state.counters["found"] = double(found) / double(state.iterations());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InterpPtVal)->Arg(32)->Arg(100)->Arg(316)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Scattered points too, but the same 4096 in turn: once warm, what they
// read of the mesh stays in the caches (a few megabytes at 10^6
// elements), so this measures the work of a query more than its misses.
void BM_InterpPtValLocal(benchmark::State& state) {
  plate(static_cast<int>(state.range(0)));
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> u(0.001f, 0.999f);
  std::vector<float> pts(3 * 4096);
  for (size_t k = 0; k < pts.size(); k += 3) pts[k] = u(rng), pts[k + 1] = u(rng), pts[k + 2] = 0;
  query_points(state, pts);
}
BENCHMARK(BM_InterpPtValLocal)
    ->Arg(32)
    ->Arg(100)
    ->Arg(316)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

// The same queries in the order of a line plot: equally spaced points
// along a line across the plate, one after the other.
void BM_InterpPtValAlongLine(benchmark::State& state) {
  plate(static_cast<int>(state.range(0)));
  const int count = 4096;
  std::vector<float> pts(3 * count);
  for (int k = 0; k < count; ++k) {
    const float t = static_cast<float>(k) / (count - 1);
    pts[3 * k] = 0.001f + 0.998f * t;
    pts[3 * k + 1] = 0.2f + 0.6f * t;
    pts[3 * k + 2] = 0;
  }
  query_points(state, pts);
}
BENCHMARK(BM_InterpPtValAlongLine)
    ->Arg(32)
    ->Arg(100)
    ->Arg(316)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

// One read at a random place of memory, each waiting for the one before
// (a single random cycle through every cache line), over 512 bytes per
// element of the plate of state.range(0) squared elements (about what the
// search index, value places and values a query reads from come to).
void BM_DependentRead(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const std::size_t lines = n * n * 512 / 64;
  struct alignas(64) Line {
    std::uint32_t next;
  };
  std::vector<Line> mem(lines);
  // The lines in a random order, each pointing to the next in it and the
  // last to the first: one cycle through every line.
  std::vector<std::uint32_t> order(lines);
  for (std::size_t k = 0; k < lines; ++k) order[k] = static_cast<std::uint32_t>(k);
  std::shuffle(order.begin(), order.end(), std::mt19937_64(11));
  for (std::size_t k = 0; k < lines; ++k) mem[order[k]].next = order[(k + 1) % lines];
  std::uint32_t at = order[0];
  for (auto _ : state) {
    at = mem[at].next;
    benchmark::DoNotOptimize(at);
  }
  state.counters["MB"] = double(lines * 64) / double(1 << 20);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DependentRead)->Arg(32)->Arg(100)->Arg(316)->Arg(1000)->Unit(benchmark::kNanosecond);

void BM_NormalTractionAndOpening(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  plate(n);
  for (auto _ : state) {
    pos_ComputeNormalTraction();
    pos_ComputeCOD();
  }
  state.counters["elements"] = ait_num_elements;
  state.SetComplexityN(ait_num_elements);
}
BENCHMARK(BM_NormalTractionAndOpening)
    ->Arg(32)
    ->Arg(100)
    ->Arg(316)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
