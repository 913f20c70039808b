// Gmsh recipe of a 2 x 1 x 1 box meshed as two unit hexahedra along x.
// Written as an ABAQUS input file for CalculiX cgx (see cgx_send_ans.fbd).
SetFactory("Built-in");
Point(1) = {0, 0, 0};
Point(2) = {2, 0, 0};
Point(3) = {2, 1, 0};
Point(4) = {0, 1, 0};
Line(1) = {1, 2};
Line(2) = {2, 3};
Line(3) = {3, 4};
Line(4) = {4, 1};
Curve Loop(1) = {1, 2, 3, 4};
Plane Surface(1) = {1};
// Two cells along x, one along y; one layer along z.
Transfinite Curve{1, 3} = 3;
Transfinite Curve{2, 4} = 2;
Transfinite Surface{1};
Recombine Surface{1};
Extrude {0, 0, 1} { Surface{1}; Layers{1}; Recombine; }
// Only the volume's elements are written.
Physical Volume("box") = {1};
