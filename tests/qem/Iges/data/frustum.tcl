# Square frustum: 2 x 2 at z = 0 to 1 x 1 (centred) at z = 1, a ruled loft
# whose four sides are B-spline surfaces; volume 7/3. Written in B-rep mode
# (frustum_brep.igs) and faces mode (frustum_faces.igs).
pload MODELING DATAEXCHANGE
polyline a 0 0 0 2 0 0 2 2 0 0 2 0 0 0 0
polyline b 0.5 0.5 1 1.5 0.5 1 1.5 1.5 1 0.5 1.5 1 0.5 0.5 1
thrusections s 1 1 a b
param write.iges.brep.mode BRep
brepiges s frustum_brep.igs
param write.iges.brep.mode Faces
brepiges s frustum_faces.igs
exit
