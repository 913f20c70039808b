# Wedge (triangular prism) 2 x 1 x 0.5: the triangle (0,0) (2,0) (0,1) in y
# by x, extruded 0.5 along z; B-rep mode.
pload MODELING DATAEXCHANGE
polyline t 0 0 0 2 0 0 0 1 0 0 0 0
mkplane f t
prism w f 0 0 0.5
param write.iges.brep.mode Faces
brepiges w wedge_faces.igs
exit
