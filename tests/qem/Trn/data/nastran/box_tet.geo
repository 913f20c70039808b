// Gmsh recipe of the 2 x 1 x 0.5 box meshed in tetrahedra; its boundary
// triangles are written beside them.
SetFactory("Built-in");
Point(1) = {0, 0, 0, 0.5};
Point(2) = {2, 0, 0, 0.5};
Point(3) = {2, 1, 0, 0.5};
Point(4) = {0, 1, 0, 0.5};
Line(1) = {1, 2};
Line(2) = {2, 3};
Line(3) = {3, 4};
Line(4) = {4, 1};
Curve Loop(1) = {1, 2, 3, 4};
Plane Surface(1) = {1};
Extrude {0, 0, 0.5} { Surface{1}; }
Mesh.MeshSizeMax = 0.5;
Physical Surface("skin") = {1, 13, 17, 21, 25, 26};
Physical Volume("box") = {1};
// The decks here, made with gmsh 4.8:
//   gmsh -3 -format bdf -o tet4.bdf box_tet.geo
//   gmsh -3 -order 2 -format bdf -o tet10.bdf box_tet.geo
