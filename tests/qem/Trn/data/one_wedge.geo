// Gmsh recipe of one wedge: the triangle (0,0,0) (1,0,0) (0,1,0) extruded by
// 1 along z as one layer (see cgx_send_ans.fbd).
SetFactory("Built-in");
Point(1)={0,0,0,10};Point(2)={1,0,0,10};Point(3)={0,1,0,10};
Line(1)={1,2};Line(2)={2,3};Line(3)={3,1};Curve Loop(1)={1,2,3};Plane Surface(1)={1};
Extrude {0,0,1} { Surface{1}; Layers{1}; Recombine; }
Physical Volume("w")={1};
